// The yearly payroll rates: the rates text read by label and written back,
// the current values and the save of a company, the year answer, the company
// list and the download from a loopback rates server.

#include "taxcard_inputs_fixture.h"

#include "core/context.h"
#include "core/files.h"
#include "payroll/inputs/payroll_rates.h"
#include "payroll/inputs/rates_flow.h"

#include <QDir>

using namespace Qt::StringLiterals;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace in = kx::payroll::inputs;
namespace ui = kx::platform::ui;

namespace {

// A rates text as the maker's server publishes it, written by hand.
const char* const kRatesLines[] = {
    "Palkanmaksuvuosi;;2025",
    "Sairausvakuutusmaksu;;1,87",
    "TyEL ansion alaraja;;65,26",
    "TyEL maksu yhteensä;;24,85",
    "Työntekijän TyEL 17-52 ja 63-68;;7,30",
    "Työntekijän TyEL 53-62;;8,80",
    "Työntekijän työttömyysvakuutusmaksu;;0,89",
    "Työnantajan työttömyysvakuutusmaksu;;0,20",
    "Päivärahamaksu TyEL;;0,84",
    "Päivärahamaksu YEL;;1,06",
    "Ravintoetu;;7,60",
    "Puhelinetu;;20,00",
    "Kilometrikorvaus;;0,59",
    "Osapäiväraha;;24,00",
    "Kokopäiväraha;;53,00",
    "Ateriakorvaus;;13,25",
};

QString ratesText(const QString& lineEnd, const QString& leaveOut = {}) {
    QString text = u"[Palkanlaskenta laskentatiedot]"_s + lineEnd + lineEnd + u"[Vuosi 2025]"_s +
                   lineEnd + lineEnd;
    for (const char* line : kRatesLines) {
        const QString l = QString::fromUtf8(line);
        if (!leaveOut.isEmpty() && l.startsWith(leaveOut)) continue;
        text += l + lineEnd;
    }
    return text + lineEnd;
}

class PayrollRates : public kx::test::TaxCardCompany {
  protected:
    in::RateColumn column(const QString& text) { return in::readRatesText(text).values; }
    QString yhtio(const char* columnName) {
        return db.openRecordset(u"SELECT * FROM Yhtio"_s, kx::platform::db::RecordsetType::Snapshot)
            .value(QString::fromLatin1(columnName))
            .toText();
    }
    QString peruste(const char* number) {
        return db
            .openRecordset(u"SELECT Laskentaperuste FROM Palkkalajit WHERE PalkkalajiNro = ?"_s,
                           kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(number)})
            .value(0)
            .toText();
    }
};

}  // namespace

TEST_F(PayrollRates, TheTextIsReadByLabelWhateverItsLineEnds) {
    const in::RatesText crlf = in::readRatesText(ratesText(u"\r\n"_s));
    ASSERT_TRUE(crlf.isRates);
    EXPECT_TRUE(crlf.missing.isEmpty());
    EXPECT_EQ(crlf.values[1], u"2025"_s);
    EXPECT_EQ(crlf.values[2], u"1,87"_s);
    EXPECT_EQ(crlf.values[16], u"13,25"_s);
    // Lines ending in LF alone were one line once; now they read the same.
    EXPECT_EQ(in::readRatesText(ratesText(u"\n"_s)).values, crlf.values);
    // A missing line leaves only its own row without a value, and the
    // message names it.
    const in::RatesText gap = in::readRatesText(ratesText(u"\r\n"_s, u"Puhelinetu"_s));
    EXPECT_TRUE(gap.values[12].isEmpty());
    EXPECT_EQ(gap.values[13], u"0,59"_s);
    EXPECT_EQ(gap.values[16], u"13,25"_s);
    EXPECT_EQ(in::ratesReadMessage(gap), u"Laskentatiedot haettu\r\n\r\nEi arvoa: Puhelinetu"_s);
    EXPECT_EQ(in::ratesReadMessage(crlf), u"Laskentatiedot haettu"_s);
    // A label in another case or with a blank is no label; no heading, no rates.
    QString text = ratesText(u"\r\n"_s);
    text.replace(u"Ravintoetu;"_s, u"ravintoetu;"_s)
        .replace(u"Kokopäiväraha;"_s, u"Kokopäiväraha ;"_s);
    const in::RatesText odd = in::readRatesText(text);
    EXPECT_TRUE(odd.values[11].isEmpty());
    EXPECT_TRUE(odd.values[15].isEmpty());
    EXPECT_FALSE(in::readRatesText(u"Palkanmaksuvuosi;;2025"_s).isRates);
}

TEST_F(PayrollRates, WrittenValuesReadBackUnderTheRatesOwnYear) {
    in::RateColumn fresh = column(ratesText(u"\r\n"_s));
    fresh[1] = u"2026"_s;
    const QString text = in::writeRatesText(fresh);
    EXPECT_TRUE(
        text.startsWith(u"[Palkanlaskenta laskentatiedot]\r\n\r\n[Vuosi 2026]\r\n\r\n"
                        "Palkanmaksuvuosi;;2026\r\nSairausvakuutusmaksu;;1,87\r\n"_s));
    EXPECT_TRUE(text.endsWith(u"Ateriakorvaus;;13,25\r\n\r\n"_s));
    EXPECT_EQ(text.count(u"\r\n"_s), 21);
    EXPECT_EQ(in::readRatesText(text).values, fresh);
    // Next year's rates saved in December keep this year's file.
    EXPECT_EQ(in::ratesTextYear(fresh, QDate(2025, 12, 20)), 2026);
    fresh[1].clear();
    EXPECT_EQ(in::ratesTextYear(fresh, QDate(2025, 12, 20)), 2025);
}

// The saved file was named and headed by the clock's year, so next year's
// rates saved in December replaced this year's file under this year's name.
TEST_F(PayrollRates, NextYearsRatesSavedInDecemberKeepThisYearsFile) {
    kx::core::writeTextFile(folder.file(u"laskentatiedot2025.txt"_s), ratesText(u"\r\n"_s));
    in::RateColumn fresh = column(ratesText(u"\r\n"_s));
    fresh[1] = u"2026"_s;
    fresh[2] = u"2,00"_s;
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(in::saveRatesAsked(db, in::readCurrentRates(db).values, fresh, folder.path(),
                                   QDate(2025, 12, 20)));
    const QString written = kx::core::readTextFile(folder.file(u"laskentatiedot2026.txt"_s));
    EXPECT_TRUE(written.contains(u"[Vuosi 2026]"_s));
    EXPECT_EQ(in::readRatesText(written).values[2], u"2,00"_s);
    EXPECT_EQ(kx::core::readTextFile(folder.file(u"laskentatiedot2025.txt"_s)),
              ratesText(u"\r\n"_s));
}

TEST_F(PayrollRates, TheYearAnswerIsFourDigitsFrom2020) {
    const struct {
        const char* answer;
        std::optional<int> year;
    } cases[] = {{"2025", 2025},
                 {"2020", 2020},
                 {"2019", std::nullopt},
                 {"", std::nullopt},
                 {"2025/../x", std::nullopt},
                 {" 2025", std::nullopt},
                 {"20250", std::nullopt},
                 {"2025x", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(in::ratesYear(QString::fromUtf8(c.answer)), c.year) << c.answer;
    EXPECT_EQ(in::ratesFileName(2025), u"laskentatiedot2025.txt"_s);
}

TEST_F(PayrollRates, CurrentValuesAndTheSaveFollowThePayTypesOfEachClass) {
    // The fixture has one PUHELINETU and one KILOMETRIKORVAUS pay type; two
    // of RAVINTOETU; none of the others.
    run("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, Laskentaperuste) "
        "VALUES ('20', 'Lounas', 'RAVINTOETU', 6), ('21', 'Lounas 2', 'RAVINTOETU', 7)");
    run("UPDATE Palkkalajit SET Laskentaperuste = 20 WHERE PalkkalajiNro = '3'");
    in::CurrentRates current = in::readCurrentRates(db);
    EXPECT_EQ(current.values[1], u"0"_s);  // Vuosi Null shows 0
    EXPECT_EQ(current.values[2], u"1,87"_s);
    EXPECT_EQ(current.values[3], u"60,00"_s);
    EXPECT_EQ(current.values[4], u"0,00"_s);  // rows 1-5: Null shows 0
    EXPECT_EQ(current.values[6], u"8,65"_s);
    EXPECT_EQ(current.values[8], QString());  // rows 6-10: Null shows empty
    EXPECT_FALSE(current.read[11]);           // two pay types
    EXPECT_EQ(current.values[12], u"20,00"_s);
    EXPECT_FALSE(current.read[14]);  // none
    EXPECT_EQ(current.ambiguousClasses, QStringList{u"RAVINTOETU"_s});
    EXPECT_EQ(in::ambiguousReadMessage(u"RAVINTOETU"_s),
              u"Tässä yhtiöstä löytyi palkkalaji, jossa on enemmän kuin yksi 'RAVINTOETU' "
              "palkkalaji. A-hinta on sen osalta tarkistettava tarvittaessa erikseen."_s);

    in::RateColumn fresh = column(ratesText(u"\r\n"_s));
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(in::saveRatesAsked(db, current.values, fresh, folder.path(), QDate(2025, 1, 10)));
    EXPECT_EQ(yhtio("Vuosi"), u"2025"_s);
    EXPECT_EQ(yhtio("SotuMaksuPros"), u"1.87"_s);
    EXPECT_EQ(yhtio("PVRahaMaksuYEL"), u"1.06"_s);
    EXPECT_EQ(peruste("3"), u"20"_s);
    EXPECT_EQ(peruste("9"), u"0.59"_s);
    EXPECT_EQ(peruste("20"), u"6"_s);  // neither of the two changes
    EXPECT_EQ(peruste("21"), u"7"_s);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].prompt, in::ambiguousSaveMessage(u"RAVINTOETU"_s));
    EXPECT_EQ(
        in::readRatesText(kx::core::readTextFile(folder.file(u"laskentatiedot2025.txt"_s))).values,
        fresh);
    // A second save without edits changes nothing.
    current = in::readCurrentRates(db);
    fresh[11] = current.values[11];
    for (int row : {14, 15, 16}) fresh[row] = current.values[row];
    prompts.clear();
    EXPECT_FALSE(in::saveRatesAsked(db, current.values, fresh, folder.path()));
    EXPECT_EQ(prompts.last().prompt,
              u"Ei muutosta. Tiedot on jo tallennettu sarakkeen 'Uusi luku' mukaisina."_s);
}

TEST_F(PayrollRates, NegativeRatesAreRefusedAndEmptyCellsCounted) {
    const in::CurrentRates current = in::readCurrentRates(db);
    in::RateColumn fresh = column(ratesText(u"\r\n"_s));
    fresh[7] = u"-0,10"_s;
    ui::ScriptedPrompts prompts;
    EXPECT_FALSE(in::saveRatesAsked(db, current.values, fresh, folder.path()));
    EXPECT_EQ(prompts.last().prompt,
              u"Uusi luku ei voi olla negatiivinen. Tarkista luvut sarakkeessa 'Uusi luku'"_s);
    EXPECT_EQ(yhtio("Tyottvakuutuspros"), u"1.5"_s);
    fresh = column(ratesText(u"\r\n"_s));
    fresh[8].clear();
    fresh[9].clear();
    fresh[12].clear();
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(in::saveRatesAsked(db, current.values, fresh, folder.path()));
    EXPECT_TRUE(prompts.shown()[1].prompt.startsWith(
        u"Sarakkeella 'Uusi luku' on nollia tai tyhjiä arvoja 3 kpl.\r\n\r\nJatketaanko"_s));
    EXPECT_EQ(yhtio("TyottVakPros"), u"0"_s);
    EXPECT_EQ(peruste("3"), u"0"_s);
}

TEST_F(PayrollRates, TheRatesComeFromTheFileOrTheServer) {
    HttpsTestServer server;
    kx::runtime::HttpClientConfig config;
    config.caBundlePath = kx::test::TestCertificates::instance().caFile();
    kx::runtime::setHttpClientConfig(config);
    in::TaxServiceSettings s = in::taxServiceSettings();
    s.ratesServer = server.baseUrl();
    in::setTaxServiceSettings(s);
    server.enqueue(ScriptedResponse::text(200, ratesText(u"\r\n"_s).toUtf8()));
    ui::ScriptedPrompts prompts;
    // A year the program ships no rates for, and no local file: download.
    prompts.type(u"2031"_s);
    prompts.answer(ui::answer::Yes);
    const QString text = in::HaeLaskentatiedotTiedostosta(folder.path(), QDate(2031, 1, 5));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().target, "/laskentatiedot2031.txt");
    EXPECT_EQ(in::readRatesText(text).values[2], u"1,87"_s);
    EXPECT_FALSE(QFile::exists(folder.file(u"laskentatiedot2031.txt"_s)));  // only a save writes it
    // A shipped year without a local file is read from the program's own
    // file, without asking the server.
    prompts.type(u"2026"_s);
    const in::RatesText shipped =
        in::readRatesText(in::HaeLaskentatiedotTiedostosta(folder.path(), QDate(2026, 1, 5)));
    EXPECT_EQ(prompts.last().prompt,
              u"Laskentatietojen haku tiedostosta: 'laskentatiedot2026.txt'. Vuosi 2026"_s);
    EXPECT_TRUE(shipped.missing.isEmpty());
    EXPECT_EQ(shipped.values[1], u"2026"_s);
    EXPECT_EQ(server.requests().size(), 1u);
    // The local copy is read without asking the server.
    kx::core::writeTextFile(folder.file(u"laskentatiedot2025.txt"_s), ratesText(u"\r\n"_s));
    prompts.type(u"2025"_s);
    EXPECT_FALSE(in::HaeLaskentatiedotTiedostosta(folder.path()).isEmpty());
    EXPECT_EQ(prompts.last().prompt,
              u"Laskentatietojen haku tiedostosta: 'laskentatiedot2025.txt'. Vuosi 2025"_s);
    // A year that is no year reaches neither a file name nor the server.
    for (const char* answer : {"2025/../x", "2019"}) {
        prompts.type(QString::fromLatin1(answer));
        EXPECT_TRUE(in::HaeLaskentatiedotNetista().isEmpty()) << answer;
    }
    prompts.type(std::nullopt);
    EXPECT_TRUE(in::HaeLaskentatiedotTiedostosta(folder.path()).isEmpty());
    EXPECT_EQ(server.requests().size(), 1u);
    // Into the table: a text without the heading changes nothing.
    in::RateColumn fresh;
    fresh[5] = u"7,00"_s;
    in::VieTiedotTaulukkoon(u"<html>404</html>"_s, fresh);
    EXPECT_EQ(prompts.last().prompt, u"Uusia laskentatietoja ei löydy tai ei haettu!"_s);
    EXPECT_EQ(fresh[5], u"7,00"_s);
    in::VieTiedotTaulukkoon(ratesText(u"\n"_s, u"Puhelinetu"_s), fresh);
    EXPECT_EQ(fresh[5], u"7,30"_s);
    EXPECT_EQ(prompts.last().prompt, u"Laskentatiedot haettu\r\n\r\nEi arvoa: Puhelinetu"_s);
}

// Regression: with no rates of the year anywhere the window said only that
// its own saved rates were not found and that none were fetched, never which
// file it had looked for where. Both messages now name the file, the working
// folder and the folder of the rates the program ships.
TEST_F(PayrollRates, AYearWithoutRatesNamesTheFileAndTheFoldersLookedIn) {
    ui::ScriptedPrompts prompts;
    prompts.type(u"2031"_s);
    prompts.answer(ui::answer::No);
    const in::RatesFetch fetched = in::fetchRatesFromFile(folder.path(), QDate(2031, 1, 5));
    EXPECT_TRUE(fetched.text.isEmpty());
    const QString where =
        u"Vuoden 2031 laskentatiedot luetaan tiedostosta 'laskentatiedot2031.txt' "
        "työkansiosta '"_s +
        QDir(folder.path()).absolutePath() +
        u"/' tai ohjelman mukana tulleista tiedoista kansiosta '"_s +
        QDir(kx::core::shippedDataFolder() + u"payroll/"_s).absolutePath() + u"/'."_s;
    EXPECT_EQ(fetched.where, where);
    EXPECT_EQ(prompts.last().prompt, u"Omia tallennettuja tietoja ei löydy.\r\n\r\n"_s + where +
                                         u" Tiedostoa ei löydy kummastakaan.\r\n\r\nHaetaanko "
                                         "laskentatiedot "_s +
                                         in::ratesSiteName() + u" nettisivulta?"_s);
    in::RateColumn fresh;
    in::VieTiedotTaulukkoon(fetched.text, fresh, fetched.where);
    EXPECT_EQ(prompts.last().prompt,
              u"Uusia laskentatietoja ei löydy tai ei haettu!\r\n\r\n"_s + where +
                  u" Tallenna tiedosto työkansioon tai kirjoita luvut sarakkeeseen 'Uusi luku'."_s);
}

TEST_F(PayrollRates, TheCompanyListLeavesOutWhatCannotBeListedAndSaysWhich) {
    const QString second = folder.file(u"Palkat002.mdb"_s);
    ASSERT_TRUE(QFile::copy(path, second));
    QFile(second).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kx::test::runInSqliteFile(second, "UPDATE Yhtio SET Nimi = 'Toinen Oy'");
    const QString empty = folder.file(u"Palkat003.mdb"_s);
    ASSERT_TRUE(QFile::copy(path, empty));
    QFile(empty).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kx::test::runInSqliteFile(empty, "DELETE FROM Yhtio");
    kx::test::writeFileBytes(folder.file(u"Palkat004.mdb"_s), "not a database at all");
    const QString again = folder.file(u"Palkat005.mdb"_s);
    ASSERT_TRUE(QFile::copy(path, again));
    const in::RatesCompanies list =
        in::listRatesCompanies({u"Palkat001.mdb"_s, u"Palkat002.mdb"_s, u"Palkat003.mdb"_s,
                                u"Palkat004.mdb"_s, u"Palkat005.mdb"_s, u"Puuttuu.mdb"_s},
                               u"Palkka Oy"_s, folder.path());
    EXPECT_EQ(list.names, (QStringList{u"Palkka Oy"_s, u"Toinen Oy"_s, u"Palkka Oy"_s}));
    EXPECT_EQ(list.files,
              (QStringList{u"Palkat001.mdb"_s, u"Palkat002.mdb"_s, u"Palkat005.mdb"_s}));
    EXPECT_EQ(list.current, 2);  // the later one of the same name
    EXPECT_EQ(list.leftOut,
              (QStringList{u"Palkat003.mdb"_s, u"Palkat004.mdb"_s, u"Puuttuu.mdb"_s}));
}
