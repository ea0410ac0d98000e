// "Tallenna" of the pay import windows on a company made from SQL text: the
// pays and pay rows of the grid, the start-data and pay-type checks, and one
// transaction for the pays of a save.

#include "payroll/imports/import_save.h"
#include "imports_fixture.h"
#include "payroll/imports/batch_compute.h"
#include "payroll/imports/import_employees.h"
#include "payroll/withholding.h"
#include "platform/ui/prompt.h"

#include "core/locale_settings.h"

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;

namespace {

class ImportSave : public kx::test::ImportCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        run("UPDATE Yhtio SET Vuosi = 2025");
        run("UPDATE Palkkalajit SET Laskentaperuste = 12.5, Tulolaji = '201 Palkka' WHERE PalkkalajiNro = '1'");
        run("INSERT INTO Maksutiedot (Maksupv, Kuukausi, Veropaivia, Tyopaivia, Ajalta, Ajalta_pv1, Ajalta_pv2, "
            "Kausi_pv1, Kausi_pv2) VALUES (#2025-01-31#, 2, 31, 22, 'Tammikuu', #2025-01-01#, #2025-01-31#, "
            "#2024-12-01#, #2024-12-31#)");
        for (const char* code : {"010190-002R", "150585-123L"}) {
            run(u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Veromuoto) VALUES (%1, %1, 'Tekijä', "
                "'%2', 'KAUSITTAINEN')"_s.arg(++employees).arg(QString::fromLatin1(code)));
        }
    }
    void TearDown() override {
        kx::core::setUserLocale(std::nullopt);
        PayrollCompany::TearDown();
    }
    static QStringList row(const char* code, const char* type, const QString& selite, const char* kpl,
                           const char* price, const QString& tili = {}, const QString& kp = {}) {
        return {u"31.01.2025"_s, QString::fromLatin1(code), u"Nimi"_s, QString::fromLatin1(type), selite, tili, kp,
                QString::fromLatin1(kpl), QString::fromLatin1(price)};
    }
    int employees = 0;
    const QDate today{2025, 2, 3};
};

}  // namespace

TEST_F(ImportSave, Window1MakesOnePayPerRunOfCodes) {
    ui::ScriptedPrompts prompts;
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"Tunnit"_s, "0", "0,125"),
                  row("010190-002R", "1", QString(60, u's'), "", "", QString(20, u't'), QString(12, u'k')),
                  row("150585-123L", "2", u"Lomaraha"_s, "3", "0,125"),
                  row("010190-002R", "1", QString(), "1", "0,375"), QStringList(9)};
    const im::ImportSaveResult result = im::saveImport(db, input, today);
    ASSERT_TRUE(result.saved) << (prompts.shown().empty() ? "" : prompts.last().prompt.toStdString());
    EXPECT_EQ(result.pays, 3);
    EXPECT_EQ(result.payRows, 4);
    EXPECT_EQ(prompts.last().prompt, u"Palkkojen muodostus valmis.\r\nUusia palkkoja 3 kpl\r\nErittelyrivejä 4 kpl"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat WHERE Kuukausi = 2"_s), 3);
    // Rows in pay order: the first pay has two, numbered 1 and 2.
    const QString rows = u"SELECT PalkkaId & '|' & RiviNro & '|' & Selitys & '|' & Tulolaji & '|' & Tili & '|' & Kp "
                         "& '|' & Kpl & '|' & Amk & '|' & Mk FROM Erittely ORDER BY PalkkaId, RiviNro"_s;
    const QStringList got = texts(rows);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], u"1|1|Tunnit|201|||1.0|0.125|0.12"_s);
    EXPECT_EQ(got[1], u"1|2|"_s + QString(50, u's') + u"|201|"_s + QString(16, u't') + u'|' + QString(10, u'k') +
                          u"|1.0|12.5|12.5"_s);
    EXPECT_EQ(got[2].section(u'|', 0, 2), u"2|1|Lomaraha"_s);
    EXPECT_EQ(got[2].section(u'|', 8), u"0.38"_s);  // 3 x 0,125 = 0,375
    EXPECT_EQ(got[3], u"3|1|Kuukausipalkka|201|||1.0|0.375|0.38"_s);
    EXPECT_EQ(text(u"SELECT Kausi_pv1 FROM Palkat WHERE PalkkaId = 1"_s).left(10), u"2024-12-01"_s);
    EXPECT_EQ(text(u"SELECT VerolaskAlkPv FROM Palkat WHERE PalkkaId = 1"_s).left(10), u"2025-01-31"_s);

    // The same batch again is refused with its count, and nothing is added.
    prompts.clear();
    EXPECT_FALSE(im::saveImport(db, input, today).saved);
    EXPECT_EQ(prompts.last().prompt,
              u"Löytyi samalla maksuerällä, samalle maksupäivälle tallennettuja palkkoja 3 "
              u"kpl.\r\n\r\nTarkista "
              "maksuerä ja/tai maksupäivä kohdassa 'Perustiedot' / 'Palkanmaksun aloitustiedot'"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 3);
}

TEST_F(ImportSave, SummaryPairsThePeriodsAsThePaySlipNamesThem) {
    run("UPDATE Maksutiedot SET Kuukausi = 0");
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::No);
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"Tunnit"_s, "1", "1")};
    EXPECT_FALSE(im::saveImport(db, input, today).saved);
    EXPECT_EQ(prompts.last().prompt,
              u"Muodostettavan palkanmaksuerän tiedot. Tarkista tiedot tarvittaessa kohdassa "
              u"'Perustiedot' / "
              "'Palkanmaksun aloitustiedot':\r\n\r\nMaksuerä  1\r\nMaksupäivä   "
              "31.1.2025\r\nAjalta (teksti)  Tammikuu\r\n"
              "Palkanmaksukausi  1.12.2024 - 31.12.2024\r\nAnsaintakausi 1.1.2025 - "
              "31.1.2025\r\nVeropäiviä  31\r\n"
              "Työpäiviä  22\r\n\r\nJatketaanko?"_s);
    EXPECT_EQ(count(u"SELECT Kuukausi FROM Maksutiedot"_s), 1);  // the repair stays
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
}

TEST_F(ImportSave, YearQuestionsAgainstTheCurrentYear) {
    // Start data in 2025: today in 2023 or 2027 asks, 2024 and 2026 do not.
    for (const auto& [year, asks] : {std::pair{2023, true}, {2024, false}, {2026, false}, {2027, true}}) {
        SCOPED_TRACE(year);
        ui::ScriptedPrompts prompts;
        prompts.answer(ui::answer::No);
        EXPECT_FALSE(im::checkImportStartData(db, im::ImportKind::PayRows, QDate(year, 6, 1)) && asks);
        EXPECT_EQ(prompts.shown().front().prompt.startsWith(u"Tarkista onko palkanlaskennan"_s), asks);
    }
}

TEST_F(ImportSave, PayTypeNumbersThatNoPayTypeCarries) {
    ui::ScriptedPrompts prompts;
    std::vector<QStringList> rows(7, row("010190-002R", "1", u"x"_s, "1", "1"));
    rows[2][3] = u"77"_s;
    EXPECT_TRUE(im::checkImportPayTypeNumbers(db, {rows[0]}));
    EXPECT_FALSE(im::checkImportPayTypeNumbers(db, {rows[0], rows[1], rows[2]}));
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"Tarkista palkkalaji rivillä:  3"_s));
    rows[6][3] = u"78"_s;
    EXPECT_FALSE(im::checkImportPayTypeNumbers(db, rows));
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Kaikkia tuontiaineiston"_s));
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"riveillä:  3 7"_s));
}

TEST_F(ImportSave, HealthContributionByTheCalculationsAgeRule) {
    // Payment in January 2025: born 12/2009 is 15, 12/2008 16, 12/1957 67,
    // 12/1956 68 and 12/1955 69 (the age goes up at the start of the month
    // after the birthday month); the calculation charges 16 to 67.
    const QDate pay(2025, 1, 31);
    const struct {
        const char* sotu;
        double expected;
    } cases[] = {{"011209A248M", 0}, {"011208A249D", 1.87}, {"011257-2481", 1.87}, {"011256-248S", 0}, {"011255-247F", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sotu);
        ui::ScriptedPrompts prompts;
        EXPECT_DOUBLE_EQ(im::importSotuMaksuPros(QString::fromLatin1(c.sotu), u"KAUSITTAINEN"_s, pay, 1.87),
                         c.expected);
        EXPECT_TRUE(prompts.shown().empty());
    }
    EXPECT_DOUBLE_EQ(im::importSotuMaksuPros(u"011208A249D"_s, u"LÄHDEVERO EI SOTUA"_s, pay, 1.87), 0);
}

TEST_F(ImportSave, Window2FeesWithTheirLinks) {
    run("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES ('20', 'Matkalippu', "
        "'MATKAKORVAUS')");
    run("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES ('21', 'Päiväraha', "
        "'KOKOPÄIVÄRAHA')");
    run("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES ('22', 'Osapäiväraha', "
        "'OSAPÄIVÄRAHA')");
    run("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES ('23', 'Ateria', 'ATERIAKORVAUS')");
    run("UPDATE Palkansaajat SET Veromuoto = 'LÄHDEVERO EI SOTUA', Suorituslaji = 'A' WHERE HenkiloId = 2");
    ui::ScriptedPrompts prompts;
    im::ImportSaveInput input;
    input.kind = im::ImportKind::RefereeFees;
    input.paymentKind = u"H Työkorvaus"_s;
    input.links = {im::PayTypeLink{u"1  Kuukausipalkka"_s, 1}, {u"20  Matkalippu"_s, 10}, {u"9  Kilometrikorvaus"_s, 9},
                   {u"21  Päiväraha"_s, 11}, {u"22  Osapäiväraha"_s, 12}, {u"23  Ateria"_s, std::nullopt}};
    QStringList fee(24);
    fee[0] = u"010190-002R"_s;
    fee[1] = u"Tekijä"_s;
    fee[6] = u"5.1.2025"_s;
    fee[7] = u"Ottelu 12345678"_s;
    fee[8] = u"II div"_s;
    fee[10] = u"Koti"_s;
    fee[11] = u"Vieras"_s;
    fee[13] = u"50,00"_s;
    fee[16] = u"12,60"_s;
    QStringList zero = fee;
    zero[0] = u"150585-123L"_s;
    zero[13] = u"0"_s;
    zero[16] = QString();
    input.rows = {fee, zero};

    // The sixth link names no entry: refused before anything is written.
    EXPECT_FALSE(im::saveImport(db, input, today).saved);
    EXPECT_EQ(prompts.last().prompt,
              u"Merkitse mihin palkkalajeihin tuotavat tiedot liitetään.\r\n\r\nTarkista kohdat: \r\nATERIAKORVAUS"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);

    input.links[5].palkkalajiId = 13;
    prompts.clear();
    const im::ImportSaveResult result = im::saveImport(db, input, today);
    ASSERT_TRUE(result.saved) << prompts.last().prompt.toStdString();
    EXPECT_EQ(result.pays, 2);
    EXPECT_EQ(result.payRows, 2);
    const QStringList got = texts(
        u"SELECT RiviNro & '|' & PalkkalajiId & '|' & Selitys & '|' & Kp & '|' & Kpl & '|' & Amk & '|' & Mk FROM "
        "Erittely ORDER BY RiviNro"_s);
    EXPECT_EQ(got, QStringList({u"1|1|5.1.2025 II div Koti - Vieras|Ottelu 123|1.0|50.0|50"_s,
                                u"2|9|Km-korvaus auto|Ottelu 123|1.0|12.6|12.6"_s}));
    // The source-tax method stays; an empty payment kind takes the
    // window's "H" code and with it the method without the contribution.
    EXPECT_EQ(text(u"SELECT Veromuoto FROM Palkat WHERE HenkiloId = 2"_s), u"LÄHDEVERO EI SOTUA"_s);
    EXPECT_EQ(text(u"SELECT Suorituslaji FROM Palkat WHERE HenkiloId = 2"_s), u"A"_s);
    EXPECT_EQ(text(u"SELECT Veromuoto FROM Palkat WHERE HenkiloId = 1"_s), u"TYÖKORVAUS EI SOTUA"_s);
    EXPECT_EQ(text(u"SELECT Suorituslaji FROM Palkat WHERE HenkiloId = 1"_s), u"H"_s);
    EXPECT_EQ(text(u"SELECT SotuMaksuPros FROM Palkat WHERE HenkiloId = 1"_s), u"0"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = 2"_s), 0);
}

TEST_F(ImportSave, AFailureInThePayStepLeavesNoPayOfTheBatch) {
    // A unique index makes the third pay row fail: the save stops and takes back the
    // pays and rows written before it, and a second save goes through.
    run("CREATE UNIQUE INDEX stop_repeat ON Erittely (Selitys)");
    ui::ScriptedPrompts prompts;
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"a"_s, "1", "1"), row("010190-002R", "1", u"b"_s, "1", "1"),
                  row("150585-123L", "1", u"a"_s, "1", "1")};
    EXPECT_ANY_THROW(im::saveImport(db, input, today));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely"_s), 0);
    run("DROP INDEX stop_repeat ON Erittely");
    EXPECT_TRUE(im::saveImport(db, input, today).saved);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely"_s), 3);
}

TEST_F(ImportSave, BatchCalculationComputesEveryPayOfTheBatch) {
    ui::ScriptedPrompts prompts;
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"a"_s, "2", "100"), row("150585-123L", "1", u"b"_s, "1", "250"),
                  row("010190-002R", "1", u"c"_s, "1", "50")};
    ASSERT_TRUE(im::saveImport(db, input, today).saved);
    prompts.clear();
    prompts.answer(ui::answer::Yes);  // "Tämä ohjelma laskee palkat. … Jatketaanko?"
    prompts.answer(ui::answer::Yes);  // the persons without a pension system and an account
    EXPECT_EQ(im::computeImportBatch(db), 3);
    EXPECT_EQ(prompts.last().prompt, u"Palkkojen laskenta valmis."_s);
    EXPECT_TRUE(prompts.shown().front().prompt.contains(u"Maksupäivä, jolta palkat lasketaan: 31.1.2025"_s));
    EXPECT_EQ(texts(u"SELECT Verollinen FROM Palkat ORDER BY PalkkaId"_s),
              QStringList({u"200"_s, u"250"_s, u"50"_s}));
    // The stored pay reads back as the calculation's input.
    const std::optional<kx::payroll::PayInput> in = im::readStoredPayInput(db, 1);
    ASSERT_TRUE(in.has_value());
    ASSERT_EQ(in->rows.size(), 1u);
    EXPECT_EQ(in->rows.front().palkkalajiNro, u"1"_s);
    EXPECT_FALSE(im::readStoredPayInput(db, 99).has_value());
}

// The batch computed the pays of earners without a tax card with no
// withholding and said only that no withholding is computed by card. They
// are withheld 60 % of wages, and one message names them all; an earner
// with a method of 0 % keeps 0.
TEST_F(ImportSave, BatchCalculationWithholdsTheLawsRateWithoutATaxCardAndNamesTheEarners) {
    ui::ScriptedPrompts prompts;
    run("UPDATE Palkansaajat SET Nimi = 'Aalto Aino' WHERE HenkiloId = 1");
    run("UPDATE Palkansaajat SET Nimi = 'Berg Bertta' WHERE HenkiloId = 2");
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"a"_s, "2", "100"),
                  row("150585-123L", "1", u"b"_s, "1", "250"),
                  row("010190-002R", "1", u"c"_s, "1", "50")};
    ASSERT_TRUE(im::saveImport(db, input, today).saved);
    // Her card was a mistake and is taken away; his method of 0 % stays.
    run("UPDATE Palkansaajat SET Veromuoto = NULL WHERE HenkiloId = 1");
    run("UPDATE Palkat SET Veromuoto = NULL WHERE HenkiloId = 1");
    prompts.clear();
    prompts.answer(ui::answer::Yes);  // "Tämä ohjelma laskee palkat. … Jatketaanko?"
    prompts.answer(ui::answer::Yes);  // the persons without a card, a pension system, an account
    EXPECT_EQ(im::computeImportBatch(db), 3);
    ASSERT_GE(prompts.shown().size(), 3u);
    EXPECT_TRUE(prompts.shown()[1].prompt.contains(u"Aalto Aino: verokortti, "_s))
        << prompts.shown()[1].prompt.toStdString();
    EXPECT_TRUE(prompts.shown()[1].prompt.contains(
        u"ilman verokorttia ennakonpidätys on 60 % palkasta (työkorvauksesta 13 %)"_s))
        << prompts.shown()[1].prompt.toStdString();
    EXPECT_EQ(texts(u"SELECT Ennakonpidatys FROM Palkat ORDER BY PalkkaId"_s),
              QStringList({u"120"_s, u"0"_s, u"30"_s}));
    int named = 0;
    for (const auto& shown : prompts.shown())
        if (shown.prompt == kx::payroll::noTaxCardMessage({u"Aalto Aino"_s})) ++named;
    EXPECT_EQ(named, 1);  // once, for her two pays
    EXPECT_EQ(prompts.last().prompt, u"Palkkojen laskenta valmis."_s);
}

TEST_F(ImportSave, BatchCalculationWithoutStartDataOrPays) {
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(im::computeImportBatch(db), 0);
    EXPECT_EQ(prompts.last().prompt, u"Laskettavia palkkoja ei löytynyt."_s);
    run("DELETE FROM Maksutiedot");
    prompts.clear();
    EXPECT_EQ(im::computeImportBatch(db), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Palkanmaksun aloitustietoja ei löytynyt. Keskeytetään."_s);
}

// Regression: an import into a company without start data, or with start
// data without a payment date, saved nothing and said nothing; and a person
// the import added was left without a tax card with no word of what it
// lacks. Each now stops with a message that names what is missing, and
// nothing is saved.
TEST_F(ImportSave, AnImportStopsNamingTheMissingStartDataOrTaxCard) {
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"Tunnit"_s, "1", "1")};
    const struct {
        const char* setup;
        QString message;
    } cases[] = {
        {"UPDATE Maksutiedot SET Maksupv = NULL", im::importPaymentDateMissing()},
        {"DELETE FROM Maksutiedot", im::importStartDataMissing()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        run(QString::fromLatin1(c.setup));
        ui::ScriptedPrompts prompts;
        prompts.answer(ui::answer::Ok);
        EXPECT_FALSE(im::saveImport(db, input, today).saved);
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely"_s), 0);
    }
    EXPECT_EQ(im::importStartDataMissing(),
              u"Palkanmaksun aloitustiedot puuttuvat. Merkitse maksupäivä ja maksuerä kohdassa "
              "'Perustiedot' / 'Palkanmaksun aloitustiedot'.\r\n\r\nKeskeytys!"_s);
    EXPECT_EQ(im::importPaymentDateMissing(),
              u"Palkanmaksun aloitustiedoista puuttuu maksupäivä. Merkitse maksupäivä kohdassa "
              "'Perustiedot' / 'Palkanmaksun aloitustiedot'.\r\n\r\nKeskeytys!"_s);

    // With the start data back, a person not yet an employee is added
    // without a tax card: the save stops naming the person and the card.
    run("INSERT INTO Maksutiedot (Maksupv, Kuukausi) VALUES (#2025-01-31#, 2)");
    input.rows = {row("010190-002R", "1", u"Tunnit"_s, "1", "1"),
                  {u"31.01.2025"_s,
                   u"131052-308T"_s,
                   u"Uusi Tekijä"_s,
                   u"1"_s,
                   u"x"_s,
                   {},
                   {},
                   u"1"_s,
                   u"1"_s}};
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::Yes);
    EXPECT_FALSE(im::saveImport(db, input, today).saved);
    EXPECT_TRUE(prompts.last().prompt.contains(u"\n\nUusi Tekijä\n"_s))
        << prompts.last().prompt.toStdString();
    EXPECT_TRUE(prompts.last().prompt.endsWith(im::importTaxCardMissing()));
    EXPECT_EQ(
        count(
            u"SELECT COUNT(*) FROM Palkansaajat WHERE Sotu = '131052-308T' AND Veromuoto IS NULL"_s),
        1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
}

// A batch's pays used to be computed with whatever their employees lacked,
// without a word: no pension system meant no TyEL and no unemployment
// contribution. The run now takes what an employee has been given since the
// pay was made, and names every person still without a card, a pension
// system or an account before it computes; "No" computes nothing.
TEST_F(ImportSave, TheRunNamesEveryPersonStillWithoutWhatAPayNeeds) {
    ui::ScriptedPrompts prompts;
    run("UPDATE Palkansaajat SET Nimi = 'Aalto Aino' WHERE HenkiloId = 1");
    run("UPDATE Palkansaajat SET Nimi = 'Berg Bertta', Pankkitili = 'FI2112345600000785' "
        "WHERE HenkiloId = 2");
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"a"_s, "1", "1000"),
                  row("150585-123L", "1", u"b"_s, "1", "1000"),
                  row("010190-002R", "2", u"c"_s, "1", "100")};
    ASSERT_TRUE(im::saveImport(db, input, today).saved);
    // Completed after the pays were made: her pension system, his account
    // and pension system.
    run("UPDATE Palkansaajat SET Elmperinta = 'TYEL' WHERE HenkiloId = 2");
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(im::computeImportBatch(db), 0);
    ASSERT_GE(prompts.shown().size(), 2u);
    const QString named = prompts.shown()[1].prompt;
    EXPECT_TRUE(
        named.contains(u"Aalto Aino: eläkejärjestelmä (El.maksuperintä), pankkitili\r\n\r\n"_s))
        << named.toStdString();
    EXPECT_EQ(named.count(u"Aalto Aino"_s), 1);  // once, for his two pays
    EXPECT_FALSE(named.contains(u"Berg Bertta"_s));
    EXPECT_TRUE(named.endsWith(u"Lasketaanko palkat silti?"_s));
    EXPECT_EQ(texts(u"SELECT Verollinen FROM Palkat ORDER BY PalkkaId"_s),
              QStringList({u""_s, u""_s, u""_s}));

    // Work compensation needs no pension system: only the account is asked.
    run("UPDATE Palkat SET Veromuoto = 'TYÖKORVAUS EI SOTUA' WHERE HenkiloId = 1");
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(im::computeImportBatch(db), 0);
    ASSERT_GE(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shown()[1].prompt.contains(u"Aalto Aino: pankkitili\r\n\r\n"_s))
        << prompts.shown()[1].prompt.toStdString();
    run("UPDATE Palkat SET Veromuoto = 'KAUSITTAINEN' WHERE HenkiloId = 1");
    run("UPDATE Palkansaajat SET Elmperinta = 'TYEL', Pankkitili = 'FI4950009420028730' WHERE "
        "HenkiloId = 1");
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(im::computeImportBatch(db), 3);
    EXPECT_EQ(prompts.last().prompt, u"Palkkojen laskenta valmis."_s);
    for (const auto& shown : prompts.shown())
        EXPECT_FALSE(shown.prompt.contains(u"puuttuu tietoja"_s));
    // Both pays took what their employees now have, and with it the
    // contributions: 7,15 % and 1,5 % of 1000,00, 1000,00 and 100,00.
    EXPECT_EQ(
        texts(u"SELECT ElmPerinta & '|' & TiliNro & '|' & Elakevakuutus & '|' & TyottVakuutus FROM "
              u"Palkat "
              "ORDER BY PalkkaId"_s),
        QStringList({u"TYEL|FI4950009420028730|71.5|15"_s, u"TYEL|FI2112345600000785|71.5|15"_s,
                     u"TYEL|FI4950009420028730|7.15|1.5"_s}));
}

// Regression: the import made an employee of an identity code whose check
// character is wrong, and a tax-card income limit of 20 digits ended the
// save with "Ylivuoto" naming no row. Every wrong field is now named with
// its row and column before anything is asked or stored, and nothing of the
// batch is stored.
TEST_F(ImportSave, WrongFieldsAreNamedByRowAndNothingIsStored) {
    const auto card = [](QStringList r, const char* method, const char* base, const char* extra,
                         const char* limit) {
        return r << QString::fromUtf8(method) << QString::fromLatin1(base)
                 << QString::fromLatin1(extra) << QString::fromLatin1(limit);
    };
    im::ImportSaveInput input;
    input.rows = {row("010190-002R", "1", u"Tunnit"_s, "1", "1"),
                  row("010190-002X", "1", u"Tunnit"_s, "1", "1"),
                  card(row("131052-308T", "1", u"Tunnit"_s, "1", "1"), "KIINTEÄ TULORAJA", "20",
                       "40", "12345678901234567890"),
                  card(row("150190-123N", "1", u"Tunnit"_s, "x", "1"), "VEROTON", "120", "", "")};
    const int employeesBefore = count(u"SELECT COUNT(*) FROM Palkansaajat"_s);
    ui::ScriptedPrompts prompts;
    EXPECT_FALSE(im::saveImport(db, input, today).saved);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkoja ei tallennettu. Korjaa seuraavat tiedot ja tallenna uudelleen:\r\n\r\n"
              "Rivi 2/Sarake 2. Henkilötunnus: '010190-002X' virheellinen.\r\n"
              "Rivi 3/Sarake 13. Tuloraja: '12345678901234567890' virheellinen.\r\n"
              "Rivi 4/Sarake 8. Kpl: 'x' virheellinen.\r\n"
              "Rivi 4/Sarake 10. Verolask.tapa: 'VEROTON' virheellinen.\r\n"
              "Rivi 4/Sarake 11. Peruspros: '120' virheellinen."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkansaajat"_s), employeesBefore);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely"_s), 0);
}
