// Company items and new company databases, on company files in a
// temporary working folder.

#include "core/company.h"
#include "core/version.h"
#include "dispatch/company_files.h"
#include "dispatch_fixture.h"
#include "platform/atomic_file.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/MDIForm1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <sys/stat.h>

using namespace kx;
namespace answer = kx::platform::ui::answer;

namespace {

const QString kFailedFinnish = QStringLiteral(
    "Uuden yhtiön luonti epäonnistui. Tiedostonimi %1\n\nTarkista ja muuta "
    "tietokantatiedostojen (*.mdb) nimet siten, että tiedostonimen numerosarjat alkavat "
    "001:stä ja ovat peräkkäisiä numeroita.");

class CompanyCommands : public test::DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        window = std::make_unique<shell::MDIForm1>();
    }
    void TearDown() override {
        window.reset();
        DispatchTest::TearDown();
    }
    void companies(const QStringList& files) {
        for (const QString& f : files)
            makeCompany(folder + f, QStringLiteral("LASKU"), f.left(f.size() - 4) + " Oy");
        window->setCompanyFiles(files);
    }
    QString companyName(const QString& path, const QString& table, const QString& field) {
        platform::db::Database db = platform::db::Database::open(path);
        platform::db::Recordset rs =
            db.openRecordset(QStringLiteral("SELECT ") + field + " FROM " + table);
        const QString name = rs.eof() ? QString() : rs.value(0).toText();
        rs.close();
        db.close();
        return name;
    }

    std::unique_ptr<shell::MDIForm1> window;
};

TEST_F(CompanyCommands, ItemThreeTakesLineTwoAndASecondClickChangesNothing) {
    companies({"Laskut001.mdb", "Laskut002.mdb", "Laskut003.mdb"});
    core::TietokantaPolku = folder + "Laskut001.mdb";
    click("3. Laskut003 Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut003.mdb");
    EXPECT_EQ(window->StatusBar1->text(),
              QStringLiteral("Laskut003 Oy [") + folder + QStringLiteral("Laskut003.mdb] "));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    window->setStatusText(QStringLiteral("ennallaan"));
    click("3. Laskut003 Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut003.mdb");
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("ennallaan"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CompanyCommands, ListedNameFindsTheFileInAnyLetterCase) {
    companies({"Laskut001.mdb", "Laskut002.mdb"});
    window->setCompanyFiles({"Laskut001.mdb", "LASKUT002.MDB"});
    core::TietokantaPolku = folder + "Laskut001.mdb";
    click("2. Laskut002 Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut002.mdb");
}

// The fault: the first other database of the folder became current without
// the user seeing which one. Now the user is asked, with the file named.
TEST_F(CompanyCommands, MissingFileAsksBeforeTheFallBackIsTaken) {
    companies({"Laskut000_kopio.mdb", "Laskut001.mdb", "Laskut002.mdb"});
    window->setCompanyFiles({"Laskut001.mdb", "Laskut002.mdb", "Laskut009.mdb"});
    core::TietokantaPolku = folder + "Laskut002.mdb";

    prompts().answer(answer::Ok);  // "Tietokantaa ei löydy."
    prompts().answer(answer::No);
    click("3. Poistettu Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut002.mdb");
    EXPECT_EQ(messages(), QStringList({"Tietokantaa ei löydy.", "Otetaanko käyttöön tietokanta '" +
                                                                    folder + "Laskut001.mdb'?"}));

    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    click("3. Poistettu Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut001.mdb");
}

TEST_F(CompanyCommands, ServerDatabaseKindOnlyClosesTheWindows) {
    companies({"Laskut001.mdb", "Laskut002.mdb"});
    core::TietokantaTyyppi = 1;
    core::TietokantaPolku.clear();
    click("2. Laskut002 Oy");
    EXPECT_TRUE(core::TietokantaPolku.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CompanyCommands, NewCompanyTakesTheNumberAboveTheLargest) {
    companies({"Laskut001.mdb", "Laskut007.mdb"});
    core::TietokantaPolku = folder + "Laskut001.mdb";
    prompts().answer(answer::Yes);
    runText("Uusi yhtiö", "UUSIYHTIÖ");

    const QString created = folder + "Laskut008.mdb";
    ASSERT_TRUE(QFileInfo(created).isFile());
    // No name typed: the proposed one.
    EXPECT_EQ(companyName(created, "Yhtio", "Nimi"), QStringLiteral("Yhtiö 008"));
    // Made from this program's reference database: at this program's version,
    // so opening it runs no structure update.
    EXPECT_EQ(companyName(created, "Yhtio", "Versio"), core::programVersion());
    EXPECT_EQ(window->companyFiles().last(), QStringLiteral("Laskut008.mdb"));
    EXPECT_EQ(shell::ValikkoRiveja, 1);
    EXPECT_EQ(core::TietokantaPolku, folder + "Laskut001.mdb");
    ASSERT_EQ(prompts().shown().size(), 3u);
    EXPECT_EQ(prompts().shown()[0].prompt,
              QStringLiteral("Tämä toiminta luo uuden tietokannan. Tiedostonimi "
                             "'Laskut008.mdb'\n\nJatketaanko?"));
    EXPECT_EQ(prompts().shown()[0].title, QStringLiteral("Uusi yhtiö"));
    EXPECT_EQ(prompts().shown()[1].prompt, QStringLiteral("Uuden yhtiön nimi"));
    EXPECT_EQ(prompts().shown()[2].prompt,
              QStringLiteral("Uusi tietokanta valmis. Tiedostonimi Laskut008.mdb\n\nUusi "
                             "yhtiö/yhdistys tulee näkyviin valikkoon, kun seuraavan kerran "
                             "käynnistät ohjelman."));
}

// "Uusi yhtiö" made its file 0644 (the mode of the shipped reference
// database under the system's umask) in a shared folder of 0664 company
// files, so the folder's other users could not write the new company. It is
// now as open as the companies beside it.
TEST_F(CompanyCommands, ANewCompanyIsAsOpenToTheFolderAsTheCompaniesBesideIt) {
    companies({"Laskut001.mdb"});
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(folder + "Laskut001.mdb", shared));
    const mode_t mask = ::umask(022);
    core::TietokantaPolku = folder + "Laskut001.mdb";
    prompts().answer(answer::Yes);
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    ::umask(mask);
    const QString created = folder + "Laskut002.mdb";
    ASSERT_TRUE(QFileInfo(created).isFile());
    EXPECT_EQ(QFile::permissions(created) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              shared);
    // A settings file the program writes there for the first time too.
    kx::platform::writeFileAtomically(folder + "uusi.ini", "[Yleiset]\r\n");
    EXPECT_EQ(QFile::permissions(folder + "uusi.ini") &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              shared);
}

// Regression: a new company had no values of its own in its record: no VAT
// mode (the contract and water batches then made invoices whose rows and
// totals disagreed), no reference kind, no payment term, and the name was
// always the proposed one. The record now has the kind's defaults and the
// name the user gives. Its code lists were empty too, so a newcomer typed
// "VERKKOLASKU" and "14 pv netto" by hand and had to guess the fee-type
// group "TASAUS"; a new company now has its kind's lists. The rent kind had
// no new company at all.
TEST_F(CompanyCommands, ANewCompanyOfEachKindGetsItsRecordWithTheKindsDefaults) {
    struct Case {
        const char* kind;
        const char* stem;
        const char* term;
        const char* subject;
        const char* lists;  // the code lists it starts with, by name
    };
    const char* const invoicing = "LASKUTUSTAPA MAKSUEHTO MAKSUTAPA YKSIKKO";
    for (const Case c : {Case{"LASKU", "Laskut", "14 pv netto", "", invoicing},
                         Case{"VESIL", "Vesi", "14 pv netto", "Kulutus", invoicing},
                         Case{"JASEN", "Jasen", "30 pv netto", "Jäsenmaksu", invoicing},
                         Case{"VUOKR", "Vuokrat", "14 pv netto", "Vuokra", invoicing}}) {
        SCOPED_TRACE(c.kind);
        core::OhjelmaKoodi = QString::fromLatin1(c.kind);
        const QString stem = dispatch::newCompanyStem(core::OhjelmaKoodi);
        ASSERT_FALSE(stem.isEmpty());
        prompts().clear();
        prompts().answer(answer::Yes);
        prompts().type(QStringLiteral("Uusi Oy"));
        runText("Uusi yhtiö", "UUSIYHTIÖ");
        QString created;
        for (const QString& f : QDir(folder).entryList({stem + "*"}, QDir::Files))
            created = folder + f;
        ASSERT_FALSE(created.isEmpty());
        EXPECT_EQ(companyName(created, "Yhtio", "Nimi"), QStringLiteral("Uusi Oy"));
        EXPECT_EQ(companyName(created, "Yhtio", "ALV_Laskenta"), QStringLiteral("1"));
        EXPECT_EQ(companyName(created, "Yhtio", "RFviite"), QStringLiteral("0"));
        EXPECT_EQ(companyName(created, "Yhtio", "Maksuehto"), QString::fromUtf8(c.term));
        EXPECT_EQ(companyName(created, "Yhtio", "LASKUTUSAIHE"), QString::fromUtf8(c.subject));
        for (const QString& list : QString::fromLatin1(c.lists).split(u' '))
            EXPECT_FALSE(
                companyName(created, "Koodit WHERE KoodiNimi = '" + list + "'", "KoodiTeksti")
                    .isEmpty())
                << list.toStdString();
        // The methods "Laskujen postitus" and "Laskujen lähetys Apixiin" send
        // by are offered too: no list had them, so those commands found nothing.
        for (const char* method : {"VERKKOLASKU", "POSTITUSPALVELU", "APIX"})
            EXPECT_TRUE(
                companyName(created, "Koodit WHERE KoodiNimi = 'LASKUTUSTAPA'", "KoodiTeksti")
                    .split(QStringLiteral("\r\n"))
                    .contains(QString::fromLatin1(method)))
                << method;
        if (QByteArray(c.kind) == "VESIL")
            EXPECT_TRUE(
                companyName(created, "Koodit WHERE KoodiNimi = 'MAKSULAJIRYHMA'", "KoodiTeksti")
                    .contains(u"TASAUS"));
        QFile::remove(created);
    }
}

// Regression: the payroll kind's new company asked for a name and then
// stored "Yhtiö 002" whatever was typed.
TEST_F(CompanyCommands, ANewPayrollCompanyKeepsTheNameTypedAndTheCurrentYear) {
    core::OhjelmaKoodi = QStringLiteral("PALKA");
    prompts().answer(answer::Yes);
    prompts().type(QStringLiteral("Palkka & Poika Oy"));
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    const QString created = folder + "Palkat001.mdb";
    ASSERT_TRUE(QFileInfo(created).isFile()) << messages().join("\n").toStdString();
    EXPECT_EQ(companyName(created, "Yhtio", "Nimi"), QStringLiteral("Palkka & Poika Oy"));
    EXPECT_EQ(companyName(created, "Yhtio", "Vuosi"), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(companyName(created, "Yhtio", "Versio"), core::programVersion());
    EXPECT_EQ(companyName(created, "Yhtio", "COUNT(*)"), QStringLiteral("1"));
}

// The water kind's company files were named with a word that means nothing
// to anyone ("Zavudirezozu001.mdb"); they are named for the kind now. A
// folder of older files still lists and opens them, and a new company is
// numbered after them.
TEST_F(CompanyCommands, WaterCompaniesAreNamedForTheKindAndOlderFilesStillOpen) {
    core::OhjelmaKoodi = QStringLiteral("VESIL");
    for (const char* f : {"Zavudirezozu001.mdb", "Zavudirezozu002.mdb"})
        makeCompany(folder + f, QStringLiteral("VESIL"), QString::fromLatin1(f).left(15) + " Oy");
    window->setCompanyFiles({"Zavudirezozu001.mdb", "Zavudirezozu002.mdb"});
    core::TietokantaPolku = folder + "Zavudirezozu001.mdb";
    click("2. Zavudirezozu002 Oy");
    EXPECT_EQ(core::TietokantaPolku, folder + "Zavudirezozu002.mdb");
    prompts().clear();
    prompts().answer(answer::Yes);
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    EXPECT_TRUE(QFileInfo(folder + "Vesilaskut003.mdb").isFile())
        << messages().join("\n").toStdString();
    EXPECT_EQ(window->companyFiles().last(), QStringLiteral("Vesilaskut003.mdb"));
    EXPECT_EQ(companyName(folder + "Vesilaskut003.mdb", "Yhtio", "Nimi"),
              QStringLiteral("Yhtiö 003"));
}

TEST_F(CompanyCommands, ExistingFileOfTheFamilyIsRefused) {
    companies({"Laskut001.mdb", "Laskut002.mdb"});
    makeCompany(folder + "LASKUT003.MDB", QStringLiteral("LASKU"), QStringLiteral("Piilossa"));
    const QByteArray before = test::readFileBytes(folder + "LASKUT003.MDB");
    prompts().answer(answer::Yes);
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    EXPECT_EQ(messages().last(), kFailedFinnish.arg("Laskut003.mdb"));
    EXPECT_EQ(test::readFileBytes(folder + "LASKUT003.MDB"), before);
    EXPECT_FALSE(QFileInfo::exists(folder + "Laskut003.mdb"));
    EXPECT_EQ(window->companyFiles().size(), 2);
}

TEST_F(CompanyCommands, NoChangesNothing) {
    companies({"Laskut001.mdb"});
    prompts().answer(answer::No);
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    EXPECT_FALSE(QFileInfo::exists(folder + "Laskut002.mdb"));
    EXPECT_EQ(window->companyFiles(), QStringList({"Laskut001.mdb"}));
    EXPECT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(shell::ValikkoRiveja, 0);
}

// The fault: a thousandth company wrapped to number "000" and its file
// collided with the numbering. A full list is refused.
TEST_F(CompanyCommands, ListThatReaches999IsRefused) {
    companies({"Laskut001.mdb", "Laskut999.mdb"});
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    EXPECT_EQ(messages(), QStringList({kFailedFinnish.arg("Laskut1000.mdb")}));
    EXPECT_FALSE(QFileInfo::exists(folder + "Laskut000.mdb"));
    EXPECT_FALSE(QFileInfo::exists(folder + "Laskut1000.mdb"));
}

TEST_F(CompanyCommands, EnglishEditionWritesCompanyAndTheNumber) {
    core::setEdition(QStringLiteral("UK"));
    core::OhjelmaKoodi = QStringLiteral("INVOI");
    // The English program folder has its own reference database, named in
    // capitals here.
    const QString programFolder = newFolderPath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    makeCompany(programFolder + "UPDATE.MDB", QStringLiteral("INVOI"), QString());
    core::SovellusKansio = programFolder;
    makeCompany(folder + "Invoice001.mdb", QStringLiteral("INVOI"), QStringLiteral("First Ltd"));
    window->setCompanyFiles({"Invoice001.mdb"});
    core::TietokantaPolku = folder + "Invoice001.mdb";

    prompts().answer(answer::Yes);
    runText("Create new company", "NewCompany");
    const QString created = folder + "Invoice002.mdb";
    ASSERT_TRUE(QFileInfo(created).isFile()) << messages().join(u'|').toStdString();
    EXPECT_EQ(companyName(created, "company", "name"), QStringLiteral("Company 002"));
    EXPECT_EQ(companyName(created, "company", "Version"), core::programVersion());
    EXPECT_EQ(prompts().last().title, QStringLiteral("Create new company"));
}

TEST_F(CompanyCommands, BookkeepingHasNoNewCompanyCommand) {
    core::OhjelmaKoodi = QStringLiteral("KIRJA");
    runText("Uusi yhtiö", "UUSIYHTIÖ");
    EXPECT_EQ(messages(), QStringList({"Toimintaa ei ole määritelty."}));
}

}  // namespace
