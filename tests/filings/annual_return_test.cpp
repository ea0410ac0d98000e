// The annual wage return: the record definitions, the payment-type codes,
// the record file's name, the records of a year's pays and their save into
// TYVI and the record file.

#include "filings/employer/annual_return.h"

#include "filings/employer_fixture.h"

#include "platform/windows1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::employer;
namespace ui = kx::platform::ui;
using platform::Value;

// Turns one year's pays into wage-return records and saves them to the TYVI table and a text file.
// The fixture stores the pays of three earners; build() runs MuodostaVuosiIlmoitus, which gives
// 39-field earner records and a 15-field summary, and earnerGrid and summaryGrid reshape these for
// TallennaVuosiIlmoitus. The code under test asks questions on the way, so a test must set the
// prompt answer before the call that asks. The clock is fixed, which makes the time field of the
// records repeatable.
const QDateTime kNow(QDate(2026, 2, 3), QTime(14, 5, 6));

// A definition's index is also the position of that field in a built record, so the numbers
// checked here carry over to the tests below: definition 0 is code 000 and holds the record's
// name, definition 38 is code 999 and closes it.
TEST(AnnualDefinitions, RecordsHaveTheirFieldsInOrder) {
    const auto& serie = recordDefinition(u"VSPSERIE"_s);
    ASSERT_EQ(serie.size(), 39);
    EXPECT_EQ(serie[0].code, u"000"_s);
    EXPECT_TRUE(serie[0].required);
    EXPECT_EQ(serie[0].length, 8);
    EXPECT_EQ(serie[23].description, u"Verovapaat kust.korv pvr ja at.k tms yhteensä"_s);
    EXPECT_EQ(serie[36].description, u"Ohjelmiston yksilöivä tieto  Y-TUNNUS"_s);
    EXPECT_FALSE(serie[37].required);
    EXPECT_EQ(serie[38].code, u"999"_s);
    const auto& yht = recordDefinition(u"VSPSVYHT"_s);
    ASSERT_EQ(yht.size(), 15);
    EXPECT_EQ(yht[8].code, u"631"_s);
    EXPECT_EQ(yht[8].length, 12);
    // The map tells which pay rows have a quantity of their own to report; a row type that is
    // absent from it, such as the last one here, has no entry to read.
    EXPECT_EQ(detailClasses().value(u"AUTON KÄYTTÖETU"_s).quantityField, u"122"_s);
    EXPECT_FALSE(detailClasses().contains(u"SAATU PÄIVÄRAHA"_s));
}

// An empty type falls back on the second column: E gives P and K gives 1. A trailing "=" and outer
// spaces are dropped, but a lone "=" stays. YEL makes 1 into 1Y and P into PY; H also becomes PY,
// while a ready HY is kept.
TEST(AnnualDefinitions, PaymentTypeCodes) {
    const struct {
        const char *type, *sivutoimi, *pension, *code;
    } cases[] = {{"P=", "E", "TYEL", "P"},  {"", "E", "TYEL", "P"},   {"", "K", "", "1"},
                 {"P", "E", "YEL", "PY"},   {"1", "K", "YEL", "1Y"},  {"H", "E", "YEL", "PY"},
                 {"HY", "E", "YEL", "HY"},  {" 1 ", "K", "TYEL", "1"}, {"=", "E", "", "="}};
    for (const auto& c : cases)
        EXPECT_EQ(suorituslaji084(QString::fromLatin1(c.type), QString::fromLatin1(c.sivutoimi),
                                  QString::fromLatin1(c.pension)),
                  QString::fromLatin1(c.code))
            << c.type << "/" << c.sivutoimi << "/" << c.pension;
}

class AnnualReturn : public EmployerCompany {
  protected:
    // The base SetUp must come first, since earner(), pay() and row() write to the company it
    // prepares. The pays are chosen so that the build gives three records: two for Aino, one for
    // Bertta and none for Lasse.
    void SetUp() override {
        EmployerCompany::SetUp();
        earner(1, u"Aalto Aino"_s, u"131052-308T"_s, u"E"_s, u"P=Palkka"_s, u""_s);
        // Bertta has no payment type of her own, so hers has to be worked out from K and YEL,
        // which gives 1Y.
        earner(2, u"Berg Bertta"_s, u"010190-123M"_s, u"K"_s, Value(), u"YEL"_s);
        earner(3, u"Lähde Lasse"_s, u"150385-456R"_s, u"E"_s);
        const QDate day(2025, 6, 30);
        // Aino: two pays under TyEL and one without a pension system.
        for (const char* brutto : {"3000", "3200"}) {
            // The loop makes two pays that must end in one record, so its sums are 3000 + 3200 =
            // 6200 in wages and 2 x 700 = 1400 withheld.
            Pay p{1, day, u"PERUSPROSENTTI"_s, brutto, "700", "0", 1.34};
            p.brutto = brutto;
            // The pension system is set on the pay itself and separates the groups: these two pays
            // share a record, while the 400 pay below, with an empty system, gets its own.
            p.elmPerinta = u"TYEL"_s;
            const int id = pay(p);
            row(id, "RAHAPALKKA", brutto);
            row(id, "VAPAA AUTOETU", "600");
            row(id, "KILOMETRIKORVAUS", "265.10", 617);
            row(id, "ATERIAKORVAUS", "5.25");
        }
        Pay side{1, day, u"PERUSPROSENTTI"_s, "400", "80", "0", 0.0};
        side.brutto = "400";
        // Empty on purpose: this puts Aino in two groups, which makes the build ask its question
        // about such earners.
        side.elmPerinta = u""_s;
        const int sideId = pay(side);
        row(sideId, "RAHAPALKKA", "400");
        // A source-taxed pay of the same group: neither its sums nor its rows
        // reach the record.
        Pay taxedAtSource{1, day, u"LÄHDEVERO EI SOTUA"_s, "500", "175", "0", 1.34};
        taxedAtSource.brutto = "500";
        taxedAtSource.suorituslaji = u"P"_s;
        taxedAtSource.elmPerinta = u"TYEL"_s;
        // If this pay leaked into the TyEL record, the car benefit would be 1200 + 999 = 2199 and
        // the wages 6700, so the exact sums checked later would fail.
        row(pay(taxedAtSource), "VAPAA AUTOETU", "999");
        // Bertta: a YEL side job, codes filled by the update.
        Pay yel{2, day, u"PERUSPROSENTTI"_s, "900", "-5", "0", 1.34};
        // The -5 withheld on this pay raises the question about negative withholding, which
        // build() answers with Yes.
        yel.brutto = "900";
        row(pay(yel), "RAHAPALKKA", "900");
        // Lasse: source tax only, no record; his rows are left out too.
        Pay source{3, day, u"LÄHDEVERO EI SOTUA"_s, "800", "280", "0", 1.34};
        source.brutto = "800";
        // A reduction on a source-taxed pay. It must not reach the summary, whose field 631 is
        // expected to be empty.
        source.vahSv = money("9");
        row(pay(source), "RAHAPALKKA", "800");
    }
    // The record whose field 114 has the value.
    QStringList recordWith(const VuosiIlmoitus& built, const QString& wages) {
        // Index 5 is field 114. Looking up by wages works because the three records have different
        // sums, and it keeps the tests free of the order of Aino's two records.
        for (const QStringList& r : built.records)
            if (r[5] == wages) return r;
        ADD_FAILURE() << "no record " << wages.toStdString();
        // A blank record of full length lets the caller go on indexing up to 38, so a missing
        // record shows as failed checks and not as a crash.
        return QStringList(39);
    }
    // Runs the build for 2025. The callback stands for the question about earners in two groups:
    // it stores the list it was shown and answers with the given value.
    VuosiIlmoitus build(bool yes = true) {
        prompts.answer(ui::answer::Yes);  // the negative withholding
        return MuodostaVuosiIlmoitus(database, 2025, kNow, [&](const QString&, const QString& list) {
            twoGroupsList = list;
            return yes;
        });
    }
    // The text last passed to the callback, one "identity code, name" line for each earner, ended
    // by CR LF. It stays empty if the question is not asked.
    QString twoGroupsList;
};

TEST_F(AnnualReturn, ThreeEarnerRecordsAndTheSummary) {
    const VuosiIlmoitus built = build();
    ASSERT_TRUE(built.complete);
    ASSERT_EQ(built.records.size(), 3);
    // Aino is listed once although she has two records.
    EXPECT_EQ(twoGroupsList, u"131052-308T Aalto Aino\r\n"_s);
    const QStringList tyel = recordWith(built, u"6200,00"_s);
    EXPECT_EQ(tyel[0], u"VSPSERIE"_s);
    EXPECT_EQ(tyel[1], u"P"_s);
    EXPECT_EQ(tyel[2], u"2025"_s);
    EXPECT_EQ(tyel[3], kEmployerId);
    EXPECT_EQ(tyel[4], u"131052-308T"_s);
    EXPECT_EQ(tyel[6], u"1400,00"_s);
    // Two rows of 600; the 999 of the source-taxed pay is left out.
    EXPECT_EQ(tyel[9], u"1200,00"_s);   // 120 car benefit
    EXPECT_EQ(tyel[13], u"1"_s);        // 124
    EXPECT_EQ(tyel[15], QString());     // 136: the contribution was paid
    // Two rows of 5.25.
    EXPECT_EQ(tyel[23], u"10,50"_s);    // 150
    EXPECT_EQ(tyel[27], u"1"_s);        // 154
    EXPECT_EQ(tyel[24], QString());     // 151
    // Kilometres are the sum of the row quantities, 617 + 617, while the next field sums their
    // amounts, 265.10 + 265.10.
    EXPECT_EQ(tyel[28], u"1234"_s);     // 155 kilometres
    EXPECT_EQ(tyel[29], u"530,20"_s);   // 156
    EXPECT_EQ(tyel[34], u"Aalto Aino"_s);
    EXPECT_EQ(tyel[35], u"KALVENTO PALKAT4700"_s);
    EXPECT_EQ(tyel[36], QString::fromLatin1(kProducerId) + u"_PA"_s);
    // The build time as day, month, year, hour, minute and second without separators, taken from
    // kNow.
    EXPECT_EQ(tyel[37], u"03022026140506"_s);

    const QStringList side = recordWith(built, u"400,00"_s);
    EXPECT_EQ(side[1], u"P"_s);
    // The whole 400 is repeated here, where the TyEL record above leaves the field empty.
    EXPECT_EQ(side[15], u"400,00"_s);  // 136: no contribution on it
    EXPECT_EQ(side[9], QString());

    const QStringList yel = recordWith(built, u"900,00"_s);
    EXPECT_EQ(yel[1], u"1Y"_s);
    EXPECT_EQ(yel[6], u"-5,00"_s);
    // The closing field is a running number: Bertta's is the third record, and the summary goes on
    // with 4.
    EXPECT_EQ(yel[38], u"3"_s);
    // The names run parallel to the records, so Aino appears twice.
    EXPECT_EQ(built.names, (QStringList{u"Aalto Aino"_s, u"Aalto Aino"_s, u"Berg Bertta"_s}));

    ASSERT_EQ(built.summary.size(), 15);
    EXPECT_EQ(built.summary[0], u"VSPSVYHT"_s);
    EXPECT_EQ(built.summary[2], u"2025"_s);
    EXPECT_EQ(built.summary[4], u"[IJ[L[ \\YSTIL["_s);
    EXPECT_EQ(built.summary[5], u"040-123 4567"_s);
    EXPECT_EQ(built.summary[8], QString());  // no reduction outside source tax
    EXPECT_EQ(built.summary[14], u"4"_s);
    // The negative withholding was asked about.
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Palkansaaja -5,00 Berg Bertta\r\n\r\nNegatiivinen"_s));
}

// The two questions stop the build at different points. No to the negative withholding leaves the
// three records but no summary; false from the callback leaves no records at all. Both results are
// marked incomplete.
TEST_F(AnnualReturn, NoToAQuestionStopsTheBuild) {
    prompts.answer(ui::answer::No);
    const VuosiIlmoitus negative =
        MuodostaVuosiIlmoitus(database, 2025, kNow, [](const QString&, const QString&) { return true; });
    EXPECT_FALSE(negative.complete);
    EXPECT_EQ(negative.records.size(), 3);
    EXPECT_TRUE(negative.summary.isEmpty());
    const VuosiIlmoitus stopped =
        MuodostaVuosiIlmoitus(database, 2025, kNow, [](const QString&, const QString&) { return false; });
    EXPECT_FALSE(stopped.complete);
    EXPECT_TRUE(stopped.records.isEmpty());
}

TEST_F(AnnualReturn, SavingTwiceKeepsOneSetAndTheFileMatchesTheRows) {
    // Three older rows show what a save may delete: 7 has the same record name but another year, 8
    // has the saved year and a related record name, and 9 has the saved year but a foreign name.
    // Saving must remove 8 and keep 7 and 9.
    database.execute(u"INSERT INTO TYVI (TunnusId, Tietuetunnus, Tunnus, Vuosi, Tieto) VALUES "
                     "(7, 'VSPSERIE', '000', 2024, 'VSPSERIE'), (8, 'VSPSVYSL', '000', 2025, "
                     "'VSPSVYSL'), (9, 'MUU', '000', 2025, 'MUU')"_s);
    const VuosiIlmoitus built = build();
    const QString file = folder.file(u"Vuilm.txt"_s);
    ASSERT_TRUE(TallennaVuosiIlmoitus(database, 2025, file, earnerGrid(built), summaryGrid(built)));
    // Empty fields are stored as rows too: 3 x 39 + 15 = 132.
    const int rows = 3 * 39 + 15;
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Vuosi = 2025 AND Tietuetunnus IN "
                    "('VSPSERIE', 'VSPSVYHT')"_s),
              QString::number(rows));
    // Numbering goes on from the highest ID, 9. The earner rows take 10 to 126, so the summary
    // starts at 127.
    EXPECT_EQ(value(u"SELECT MIN(TunnusId) FROM TYVI WHERE Tietuetunnus = 'VSPSVYHT'"_s),
              QString::number(10 + 3 * 39));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Tietuetunnus = 'VSPSVYSL'"_s), u"0"_s);

    // The second save asks about the file, and replaces the year's rows.
    prompts.answer(ui::answer::Cancel);
    // The file exists from the first save, so this one asks before replacing it, and Cancel makes
    // it return false.
    EXPECT_FALSE(TallennaVuosiIlmoitus(database, 2025, file, earnerGrid(built), summaryGrid(built)));
    EXPECT_EQ(prompts.last().prompt, u"Poistetaanko entinen tiedosto: "_s + file + u"?"_s);
    EXPECT_EQ(prompts.last().title, u"Vuosi-ilmoituksen tallennus"_s);
    auto edited = earnerGrid(built);
    edited.columns[0][34] = u"Muutettu Nimi"_s;
    // The codes are shared by the three earner columns, so clearing one drops a row from each
    // record: 132 - 3 = 129.
    edited.codes[16].clear();  // a row whose code the user cleared
    prompts.answer(ui::answer::Ok);
    ASSERT_TRUE(TallennaVuosiIlmoitus(database, 2025, file, edited, summaryGrid(built)));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Vuosi = 2025 AND Tietuetunnus IN "
                    "('VSPSERIE', 'VSPSVYHT')"_s),
              QString::number(rows - 3));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Tieto = 'Muutettu Nimi'"_s), u"1"_s);
    // The rows of the other year and the foreign record name have survived both saves.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE TunnusId IN (7, 9)"_s), u"2"_s);

    // The expected file is rebuilt from the table in ID order. Rows without a value are skipped,
    // because the file leaves them out while the table keeps them.
    QStringList expected;
    for (platform::db::Recordset rs = database.openRecordset(
             u"SELECT Tunnus, Tieto FROM TYVI WHERE Vuosi = 2025 AND Tietuetunnus IN ('VSPSERIE', "
             "'VSPSVYHT') ORDER BY TunnusId"_s,
             platform::db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        if (!rs.value(1).toText().isEmpty())
            expected << rs.value(0).toText() + u':' + rs.value(1).toText();
    const QByteArray bytes = readFileBytes(file);
    EXPECT_TRUE(bytes.endsWith("\r\n999:4\r\n"));
    QStringList lines = platform::decodeWindows1252(bytes).split(u"\r\n"_s);
    // The text ends with CR LF, so the split gives an empty last item that is no line.
    lines.removeLast();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.first(), u"000:VSPSERIE"_s);
    // Only the first column was renamed, so Aino's other record still carries her old name.
    EXPECT_TRUE(bytes.contains("085:Aalto Aino"));
}

// A name without an extension is a stem: the date as yyMMdd and a number from 1 to 9 are added, so
// 14 December 2026 gives "261214.1". Spaces around the stem are trimmed. A name with an extension
// is used as it stands.
TEST_F(AnnualReturn, RecordFileNames) {
    const QDate today(2026, 12, 14);
    const QString stem = folder.file(u"VUOSI"_s);
    auto choice = vuosiIlmoitusTiedosto(u"  "_s + stem + u" "_s, u"2025"_s, today);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, stem + u"261214.1"_s);
    writeFileBytes(stem + u"261214.1"_s, "x");
    writeFileBytes(stem + u"261214.2"_s, "");  // empty: free
    EXPECT_EQ(vuosiIlmoitusTiedosto(stem, u"2025"_s, today)->path, stem + u"261214.2"_s);
    // With all nine numbers taken by files with content, no name is left and the result is empty.
    for (int i = 1; i <= 9; ++i) writeFileBytes(stem + u"261214."_s + QString::number(i), "x");
    EXPECT_FALSE(vuosiIlmoitusTiedosto(stem, u"2025"_s, today));
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Tiedoston luontivirhe."_s));

    // Bare names are files of the working folder.
    EXPECT_EQ(vuosiIlmoitusTiedosto(u"Vuilm.txt"_s, u"2025"_s, today)->path,
              folder.file(u"Vuilm.txt"_s));
    EXPECT_EQ(vuosiIlmoitusTiedosto(u"TYVI"_s, u"2025"_s, today)->path,
              folder.file(u"TYVI261214.1"_s));

    const QString named = folder.file(u"vuosi.txt"_s);
    // The year is checked before the file: an empty year and the year 2000 are both refused, each
    // with its own message.
    EXPECT_FALSE(vuosiIlmoitusTiedosto(named, QString(), today));
    EXPECT_EQ(prompts.last().prompt, u"Tiedostonimi ja palkanmaksuvuosi on merkittävä ensin.\n\nKeskeytys"_s);
    EXPECT_FALSE(vuosiIlmoitusTiedosto(named, u"2000"_s, today));
    EXPECT_EQ(prompts.last().prompt, u"Maksuvuosi on pakollinen tieto."_s);
    writeFileBytes(named, "vanha");
    prompts.answer(ui::answer::Cancel);
    EXPECT_FALSE(vuosiIlmoitusTiedosto(named, u"2025"_s, today));
    EXPECT_EQ(readFileBytes(named), QByteArray("vanha"));
    prompts.answer(ui::answer::Ok);
    choice = vuosiIlmoitusTiedosto(named, u"2025"_s, today);
    ASSERT_TRUE(choice);
    // The flag carries the user's consent on to the save, since choosing the name does not touch
    // the existing file.
    EXPECT_TRUE(choice->replaceConfirmed);
    // The old file stays until the new one is complete.
    EXPECT_EQ(readFileBytes(named), QByteArray("vanha"));
}

TEST_F(AnnualReturn, MissingBusinessIdAndAYearWithoutPaysStop) {
    // The fixture's pays are all from June 2025, so 2024 has nothing to report.
    EXPECT_TRUE(MuodostaVuosiIlmoitus(database, 2024, kNow).records.isEmpty());
    EXPECT_EQ(prompts.last().prompt, u"Tietoja ei löydy.\n\nKeskeytys!"_s);
    database.execute(u"UPDATE Yhtio SET LYTunnus = ''"_s);
    const VuosiIlmoitus built = MuodostaVuosiIlmoitus(database, 2025, kNow,
                                                      [](const QString&, const QString&) { return true; });
    EXPECT_FALSE(built.complete);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Maksajan y-tunnus puuttuu."_s));
    // The pay updates ran before the stop.
    EXPECT_EQ(value(u"SELECT Suorituslaji FROM Palkat WHERE HenkiloId = 2"_s), u"1Y"_s);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// Field 014 carried "_PA" alone when no producer ID was set; the build now
// stops and names the setting.
TEST_F(AnnualReturn, WithoutTheProducerIdTheBuildStopsNamingTheSetting) {
    // Must come before build(), which reads the settings. The pays are in order here, so the empty
    // producer ID alone stops the build, before any record is made.
    payroll::inputs::setTaxServiceSettings({});
    const VuosiIlmoitus built = build();
    EXPECT_FALSE(built.complete);
    EXPECT_TRUE(built.records.isEmpty());
    EXPECT_EQ(prompts.last().prompt,
              u"Ohjelmiston tuottajan y-tunnus puuttuu. Merkitse se kohtaan Asetukset › "
              "Verkkopalvelujen asetukset › Ohjelmiston tuottajan y-tunnus."_s);
}

}  // namespace
}  // namespace kx::test
