// E-filing record text: the field tables laid out as grids, the grid read
// into record text, the number form of the report formulas, the formulas
// themselves and the record file with its two questions.

#include "filings/efiling/record_text.h"

#include "filings/efiling_fixture.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::efiling;
namespace ui = kx::platform::ui;

const AmountCodes kVat{u"301"_s, u"399"_s, {}};

RecordGrid gridOf(const QList<std::pair<QString, QString>>& rows) {
    RecordGrid grid;
    for (const auto& [code, value] : rows) grid << RecordRow{code, u"x"_s, value, false};
    return grid;
}

TEST(FieldTable, EmployerTableGivesEighteenRowsInRecordOrder) {
    const RecordGrid grid = AlustaTaulukkoTA_ALV(loadFieldTable(u"VSRTASKV"_s));
    ASSERT_EQ(grid.size(), 18);
    EXPECT_EQ(grid[0].code, u"000"_s);
    EXPECT_EQ(grid[0].description, u"Tietuetunnus (VSRTASKV)"_s);
    EXPECT_EQ(grid[7].description, u"Verokauden pituus K=Kk Q=Vuosinelj. V=Vuosi"_s);
    EXPECT_EQ(grid[16].code, u"610"_s);
    EXPECT_EQ(grid[17].code, u"999"_s);
    for (const RecordRow& row : grid) {
        EXPECT_TRUE(row.value.isEmpty());
        EXPECT_FALSE(row.hidden);
    }
    EXPECT_TRUE(HaeData(grid, true, {u"601"_s, u"699"_s, {}}).isEmpty());
}

TEST(FieldTable, EntriesWithoutCodeAreHiddenAndTheRestMakeNoRow) {
    const FieldTable table = parseFieldTable(
        u"X"_s, u"# comment\r\n000 Tietuetunnus\r\n    \r\n   Ei koodia\r\n999  Loppu  \r\n"
                "[ei riviä]\r\n332 Laskuvirhe\r\n"_s);
    EXPECT_EQ(table.entries.size(), 4);
    EXPECT_EQ(table.rowEntries, 3);
    const RecordGrid grid = AlustaTaulukkoTA_ALV(table);
    ASSERT_EQ(grid.size(), 3);
    EXPECT_TRUE(grid[1].hidden);
    EXPECT_TRUE(grid[1].code.isEmpty());
    EXPECT_TRUE(grid[1].description.isEmpty());
    EXPECT_EQ(grid[2].description, u"Loppu"_s);
}

TEST(RecordText, GridValuesBecomeLinesInTheirForms) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    const struct {
        const char *code, *value, *line;
    } cases[] = {{"301", "1 250,5", "301:1250,50"}, {"301", "-37,15", "301:-37,15"},
                 {"302", "abc", "302:0,00"},       {"050", "K", "050:K"},
                 {"399", "1", "399:1,00"},         {"400", "1", "400:1"}};
    for (const auto& c : cases) {
        const RecordGrid grid = gridOf({{QString::fromUtf8(c.code), QString::fromUtf8(c.value)}});
        EXPECT_EQ(HaeData(grid, true, kVat), QString::fromUtf8(c.line)) << c.value;
    }
    core::setUserLocale(std::nullopt);
}

TEST(RecordText, LinesJoinWithoutATrailingBreakAndSkipEmptyValues) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    RecordGrid grid = gridOf({{u"000"_s, u"VSRALVKV"_s}, {u"056"_s, QString()},
                              {QString(), u"orphan"_s}, {u"332"_s, u"1"_s},
                              {u"999"_s, u"1"_s}});
    grid[2].hidden = true;
    EXPECT_EQ(HaeData(grid, true, kVat), u"000:VSRALVKV\r\n:orphan\r\n332:1,00\r\n999:1"_s);
    const AmountCodes sent{u"301"_s, u"399"_s, {u"332"_s, u"337"_s}};
    EXPECT_EQ(HaeData(grid, true, sent, true), u"000:VSRALVKV\r\n332:1\r\n999:1"_s);
    EXPECT_TRUE(HaeData(grid, false, kVat).isEmpty());
    ClearSpread(grid);
    EXPECT_TRUE(HaeData(grid, true, kVat).isEmpty());
    EXPECT_EQ(grid[0].code, u"000"_s);
    EXPECT_TRUE(grid[2].hidden);
    core::setUserLocale(std::nullopt);
}

TEST(RecordText, TidyingHidesTheRowsWithoutValue) {
    RecordGrid grid = gridOf({{u"000"_s, u"VSRALVKV"_s}, {u"301"_s, QString()}});
    grid[0].hidden = true;
    siistiTaulukko(grid);
    EXPECT_FALSE(grid[0].hidden);
    EXPECT_TRUE(grid[1].hidden);
}

TEST(RecordText, FormulaNumbersUseFullStops) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    const struct {
        const char *value, *number;
    } cases[] = {{"0,00", "0"}, {"", "0"}, {"1250,00", "1250.00"}, {"-37,15", "-37.15"},
                 {"abc", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TyviTieto(QString::fromUtf8(c.value)), QString::fromUtf8(c.number)) << c.value;
    core::setUserLocale(std::nullopt);
}

TEST(ReportFormulas, CompanyFormulasThenTheRecordsOwnLetter) {
    CompanyIdentity company{true, u"Kahvila 'Kuppi' Oy"_s, u"1234567-1"_s, u"O'Neil"_s,
                            u"040 1"_s};
    const QString employer =
        u"000:VSRTASKV\r\n198:01012025120000\r\n010:1234567-1\r\n050:K\r\n052:2\r\n053:2025\r\n"
        "601:1250,00\r\n604:5,00\r\n605:0,00\r\n610:-3,50\r\n999:1\r\n301:9,00"_s;
    EXPECT_EQ(FillRptFormulas(company, employer),
              (QStringList{u"Yhtionimi='Kahvila Kuppi Oy'"_s, u"Ytunnus='1234567-1'"_s,
                           u"Yhteyshenkilo='ONeil'"_s, u"Puhelin='040 1'"_s,
                           u"T010='1234567-1'"_s, u"T050='K'"_s, u"T052='2'"_s,
                           u"T053='2025'"_s, u"T601=1250.00"_s, u"T605=0"_s,
                           u"T610=-3.50"_s}));
    // A quote in a value stays inside its literal.
    EXPECT_EQ(FillRptFormulas({true, u"A"_s, u"12'3"_s, {}, {}}, u"000:VSRTASKV\r\n010:x'y"_s)
                  .mid(1),
              (QStringList{u"Ytunnus='12''3'"_s, u"Yhteyshenkilo=''"_s, u"Puhelin=''"_s,
                           u"T010='x''y'"_s}));
    const QString vat = u"000:VSRALVKV\r\n050:K\r\n301:1250,00\r\n337:1\r\n610:1,00\r\n999:1"_s;
    EXPECT_EQ(FillRptFormulas({}, vat),
              (QStringList{QString(), QString(), QString(), QString(), u"A050='K'"_s,
                           u"A301=1250.00"_s}));
}

class RecordFile : public EfilingCompany {};

TEST_F(RecordFile, EmptyTextIsRefusedWithoutAFile) {
    QString name = folder.file(u"ilmoitus.txt"_s);
    EXPECT_FALSE(TallennaTiedostoTA_JA_ALV(QString(), name, u"Kausiveroilmoitus"_s, u"T"_s));
    EXPECT_EQ(prompts.last().prompt, u"Tallennettavia tietoja ei löydy."_s);
    EXPECT_EQ(prompts.last().title, u"Kausiveroilmoitus"_s);
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(RecordFile, MissingFolderIsMadeOnlyAfterYes) {
    const QString text = u"000:VSRTASKV\r\n053:2025\r\n999:1"_s;
    QString name = folder.file(u"uusi/kansio/ilmoitus.txt"_s);
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(TallennaTiedostoTA_JA_ALV(text, name, u"C"_s, u"Kausiveroilmoitus"_s));
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Luodaanko uusi kansio: '"_s));
    EXPECT_FALSE(QDir(folder.file(u"uusi"_s)).exists());
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(TallennaTiedostoTA_JA_ALV(text, name, u"C"_s, u"Kausiveroilmoitus"_s));
    EXPECT_EQ(readFileBytes(name), QByteArray("000:VSRTASKV\r\n053:2025\r\n999:1"));
    EXPECT_EQ(QString::fromLatin1(readFileBytes(name)).split(u"\r\n"_s),
              text.split(u"\r\n"_s));
}

TEST_F(RecordFile, OldFileIsReplacedOnlyAfterYesAndAnEmptyOneWithoutQuestion) {
    QString name = folder.file(u"ilmoitus.txt"_s);
    writeFileBytes(name, QByteArray());
    EXPECT_TRUE(TallennaTiedostoTA_JA_ALV(u"048:Ä"_s, name, u"C"_s, u"T"_s));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(readFileBytes(name), QByteArray("048:\xC4"));
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(TallennaTiedostoTA_JA_ALV(u"048:B"_s, name, u"C"_s, u"T"_s));
    EXPECT_EQ(prompts.last().prompt, u"Poistetaanko entinen tiedosto: "_s + name + u"?"_s);
    EXPECT_EQ(readFileBytes(name), QByteArray("048:\xC4"));
}

}  // namespace
}  // namespace kx::test
