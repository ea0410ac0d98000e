#include "core/database_checks.h"

#include "database_checks_fixture.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/main_window_link.h"
#include "core/version.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using namespace kx::core;
using kx::platform::Value;

namespace {

using kx::test::FakeMainWindow;
using DatabaseChecks = kx::test::CompanyDatabaseTest;

// Tells the parent when the second process holds its lock, then waits to be
// told to let go.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;
};

// A second process that holds the file the way another program would:
// exclusively (locking mode EXCLUSIVE after a write transaction), or shared
// inside an open read transaction.
LockHolder holdInAnotherProcess(const QString& path, bool exclusive) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return {};
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            _exit(2);
        const char* sql = exclusive ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"
                                    : "BEGIN; SELECT count(*) FROM sqlite_schema;";
        if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
        if (!exclusive) {
            // The read transaction takes its shared lock on the first read.
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr);
            sqlite3_step(s);
        }
        char c = 'r';
        if (write(ready[1], &c, 1) != 1) _exit(4);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char c = 0;
    if (child < 0 || read(ready[0], &c, 1) != 1) {
        close(ready[0]);
        return {child, release[1]};
    }
    close(ready[0]);
    return {child, release[1]};
}

void letGo(LockHolder& holder) {
    if (holder.release >= 0) {
        char c = 'x';
        (void)!write(holder.release, &c, 1);
        close(holder.release);
    }
    if (holder.pid > 0) waitpid(holder.pid, nullptr, 0);
    holder = {};
}

// ---- the file check -----------------------------------------------------------

TEST_F(DatabaseChecks, AFreeFileIsOpenedSharedAndExclusivelyAndGivesZero) {
    useCompany("LASKU", "Laskut.mdb");
    YhteysMerkkijono = "ODBC;DSN=vanha";
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::Ok);
    EXPECT_EQ(YhteysMerkkijono, "");
    // Both opens were closed again: the file can be had exclusively at once.
    db::Database d = db::Database::open(TietokantaPolku, {.exclusive = true});
    d.close();
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(DatabaseChecks, FileHeldExclusivelyByAnotherHandleGivesOne) {
    useCompany("LASKU", "Laskut.mdb");
    db::Database holder = db::Database::open(TietokantaPolku, {.exclusive = true});
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::OpenedExclusively);
    holder.close();
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::Ok);
}

TEST_F(DatabaseChecks, FileOpenSharedElsewhereGivesTwo) {
    useCompany("LASKU", "Laskut.mdb");
    db::Database holder = db::Database::open(TietokantaPolku);
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::InUse);
    // The check's own shared open did not close the other handle's connection.
    EXPECT_TRUE(holder.isOpen());
    holder.close();
}

TEST_F(DatabaseChecks, AnotherProgramHoldingTheFileGivesOneOrTwo) {
    useCompany("LASKU", "Laskut.mdb");
    LockHolder exclusive = holdInAnotherProcess(TietokantaPolku, true);
    ASSERT_GT(exclusive.pid, 0);
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::OpenedExclusively);
    letGo(exclusive);

    LockHolder reading = holdInAnotherProcess(TietokantaPolku, false);
    ASSERT_GT(reading.pid, 0);
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::InUse);
    letGo(reading);

    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::Ok);
}

TEST_F(DatabaseChecks, FilesThatCannotBeOpenedGiveThree) {
    useCompany("LASKU", "Laskut.mdb");
    // The first page's tree header overwritten: the schema cannot be read.
    QByteArray damaged = kx::test::readFileBytes(TietokantaPolku);
    for (int i = 100; i < 400; ++i) damaged[i] = char(0xFF);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", QByteArray("Tämä ei ole tietokanta.\r\n")},
        {"access", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(200, '\0')},
        {"damaged", damaged},
    };
    for (const Case& c : cases) {
        const QString path = folder_.file(QString::fromLatin1(c.name) + ".mdb");
        kx::test::writeFileBytes(path, c.bytes);
        TietokantaPolku = path;
        EXPECT_EQ(TarkistaTietokantatiedosto(path), dbcheck::CannotOpen) << c.name;
        // The failed open changed nothing on disk.
        EXPECT_EQ(kx::test::readFileBytes(path), c.bytes) << c.name;
    }
}

TEST_F(DatabaseChecks, AMissingFileGivesNineAndAMissingCurrentFile98) {
    useCompany("LASKU", "Laskut.mdb");
    EXPECT_EQ(TarkistaTietokantatiedosto(folder_.file("Puuttuu.mdb")), dbcheck::FileMissing);

    TietokantaPolku = folder_.file("EiOle.mdb");
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::CurrentMissing);
    // The server kinds have no file: the check reports them as 98.
    TietokantaPolku.clear();
    EXPECT_EQ(TarkistaTietokantatiedosto(folder_.file("Laskut.mdb")), dbcheck::CurrentMissing);
}

TEST_F(DatabaseChecks, AnEmptyCurrentFileIsDeletedAndGives98) {
    TietokantaPolku = folder_.file("Tyhja.mdb");
    kx::test::writeFileBytes(TietokantaPolku, {});
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::CurrentMissing);
    EXPECT_FALSE(QFileInfo::exists(TietokantaPolku));
}

TEST_F(DatabaseChecks, AReadOnlyCurrentFileGives99) {
    useCompany("LASKU", "Laskut.mdb");
    QFile::setPermissions(TietokantaPolku, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_EQ(TarkistaTietokantatiedosto(TietokantaPolku), dbcheck::CurrentReadOnly);
}

// ---- the check with its messages ------------------------------------------------

FakeMainWindow::MenuItem item(const char* name, int index, const char* caption) {
    return {QString::fromUtf8(name), index, QString::fromUtf8(caption), true};
}

void giveMenus(FakeMainWindow& w) {
    w.items = {item("Menu", 0, "&Yhtiö"),
               item("Menu", 11, "&Muokkaa"),
               item("mnuLaskut", 1, "&Laskut"),
               item("mnuSep", 2, "-"),
               item("mnuYhtio", 3, "1 Testi Oy"),
               item("mnuYhtiot", 4, "&Yhtiöt"),
               item("mnuValinta", 5, "Yhtiön &valinta"),
               item("mnuYllapito", 6, "Yhtiötietojen ylläpito"),
               item("mnuNimi", 7, "Yhtiön nimi- ja tilikausitiedot"),
               item("mnuOikeudet", 8, "Käyttäjien käyttöoikeustiedot"),
               item("HelpMnu", 0, "&Ohjeet"),
               item("AboutMnu", 0, "&Tietoja ohjelmasta"),
               item("WMenu", 0, "&Limittäin")};
}

TEST(MenuRestriction, LeavesOnlyCompanyItemsHelpAndRights) {
    struct Case {
        const char* name;
        const char* caption;
        std::optional<bool> state;
    };
    const Case cases[] = {
        {"Menu", "&Laskutus", std::nullopt},  // top-level titles stay
        {"mnuX", "-", std::nullopt},          // separators stay
        {"mnuX", "&Laskut", false},
        {"mnuX", "", false},
        {"WMenu", "&Limittäin", false},
        {"mnuX", "1 Testi Oy", std::nullopt},  // the company list stays
        {"mnuX", "12 &Toinen Oy", std::nullopt},
        {"HelpMnu", "&Ohjeet", std::nullopt},
        {"AboutMnu", "Tietoja", std::nullopt},
        {"mnuX", "&Yhtiöt", true},
        {"mnuX", "Yhtiön &valinta", true},
        {"mnuX", "Yhtiötietojen ylläpito", true},
        {"mnuX", "Yhtiön nimi- ja tilikausitiedot", true},
        {"mnuX", "Käyttäjien käyttöoikeustiedot", true},
        {"mnuX", "Yhtiö", false},  // only whole captions of the list
        {"mnuX", "Yhtiöt'", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            menuStateAfterFailedCheck(QString::fromUtf8(c.name), QString::fromUtf8(c.caption)),
            c.state)
            << c.name << " " << c.caption;
}

TEST_F(DatabaseChecks, FinnishCannotOpenWarnsAndRestrictsTheMenus) {
    giveMenus(window_);
    TietokantaPolku = folder_.file("Rikki.mdb");
    kx::test::writeFileBytes(TietokantaPolku, "ei tietokanta");
    OhjelmaKoodi = "LASKU";
    window_.items[4].enabled = false;  // a disabled company item is not enabled by the restriction
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CannotOpen);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tietokanta " + TietokantaPolku +
                                          ".  Tietokantaa ei voi avata. Tietokannan versio on "
                                          "virheellinen tai tietokantatiedosto on vioittunut.");
    EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
    EXPECT_FALSE(window_.enabled("&Laskut"));
    EXPECT_FALSE(window_.enabled("&Limittäin"));
    EXPECT_TRUE(window_.enabled("&Yhtiö"));
    EXPECT_TRUE(window_.enabled("&Muokkaa"));
    EXPECT_TRUE(window_.enabled("-"));
    EXPECT_FALSE(window_.enabled("1 Testi Oy"));
    EXPECT_TRUE(window_.enabled("&Yhtiöt"));
    EXPECT_TRUE(window_.enabled("Yhtiön &valinta"));
    EXPECT_TRUE(window_.enabled("Yhtiötietojen ylläpito"));
    EXPECT_TRUE(window_.enabled("Yhtiön nimi- ja tilikausitiedot"));
    EXPECT_TRUE(window_.enabled("Käyttäjien käyttöoikeustiedot"));
    EXPECT_TRUE(window_.enabled("&Ohjeet"));
    EXPECT_TRUE(window_.enabled("&Tietoja ohjelmasta"));
}

TEST_F(DatabaseChecks, FinnishMissingFileInformsWithoutRestriction) {
    giveMenus(window_);
    OhjelmaKoodi = "LASKU";
    TietokantaPolku = folder_.file("Poissa.mdb");
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CurrentMissing);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt,
              "Tietokantaa " + TietokantaPolku + " ei löydy.\n\n" +
                  "Valitse yhtiö ohjelman valikosta kohdasta 'Yhtiö' tai luo uusi yhtiö "
                  "kohdasta 'Asetukset' / 'Luo uusi yhtiö'.");
    EXPECT_EQ(prompts_.last().style, ui::style::Information);
    EXPECT_TRUE(window_.enabled("&Laskut"));
}

TEST_F(DatabaseChecks, FinnishReadOnlyFileInforms) {
    useCompany("LASKU", "Laskut.mdb");
    QFile::setPermissions(TietokantaPolku, QFile::ReadOwner);
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CurrentReadOnly);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tietokanta " + TietokantaPolku + " on kirjoitussuojattu.");
    EXPECT_EQ(prompts_.last().style, ui::style::Information);
}

TEST_F(DatabaseChecks, UsableResultsShowNothing) {
    giveMenus(window_);
    useCompany("LASKU", "Laskut.mdb");
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::Ok);
    db::Database holder = db::Database::open(TietokantaPolku);
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::InUse);
    holder.close();
    setEdition("UK");
    holder = db::Database::open(TietokantaPolku, {.exclusive = true});
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::OpenedExclusively);
    holder.close();
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_TRUE(window_.enabled("&Laskut"));
}

TEST_F(DatabaseChecks, FinnishNineNamesTheCompanyAdministrationInBookkeeping) {
    giveMenus(window_);
    OhjelmaKoodi = "KIRJA";
    TietokantaPolku = folder_.file("KP2026.mdb");
    EXPECT_EQ(reportDatabaseCheck(dbcheck::FileMissing), dbcheck::FileMissing);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tietokantaa " + TietokantaPolku + " ei löydy.\n\n" +
                                          "Valitse valikosta 'Yhtiöt' kohta 'Yhtiötietojen "
                                          "ylläpito' ja muodosta tarvittaessa uuden yhtiön "
                                          "tietokanta painikkeesta 'Uusi yhtiö'.");
    EXPECT_FALSE(window_.enabled("&Laskut"));
    EXPECT_TRUE(window_.enabled("Yhtiötietojen ylläpito"));

    prompts_.clear();
    OhjelmaKoodi = "PALKA";
    EXPECT_EQ(reportDatabaseCheck(dbcheck::FileMissing), dbcheck::FileMissing);
    EXPECT_TRUE(prompts_.last().prompt.endsWith(
        "tai luo uusi yhtiö kohdasta 'Asetukset' / 'Luo uusi yhtiö'."));
}

TEST_F(DatabaseChecks, EnglishMessages) {
    setEdition("UK");
    OhjelmaKoodi = "INVOI";
    TietokantaPolku = folder_.file("Rikki.mdb");
    kx::test::writeFileBytes(TietokantaPolku, "not a database");
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CannotOpen);
    EXPECT_EQ(prompts_.last().prompt,
              "Cannot open database. ");  // TranslMsgBox ends each part with a blank
    EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);

    TietokantaPolku = folder_.file("Gone.mdb");
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CurrentMissing);
    EXPECT_EQ(prompts_.last().prompt, "Database file " + TietokantaPolku + " not found.");
    EXPECT_EQ(prompts_.last().style, ui::style::Information);

    useCompany("INVOI", "Invoices.mdb");
    QFile::setPermissions(TietokantaPolku, QFile::ReadOwner);
    EXPECT_EQ(TarkistaTietokanta(), dbcheck::CurrentReadOnly);
    EXPECT_EQ(prompts_.last().prompt, "Database file " + TietokantaPolku + " is write protected.");
    EXPECT_EQ(prompts_.shown().size(), 3u);
}

TEST_F(DatabaseChecks, EnglishNineFallsBackToTheFirstCompanyOfTheProgramFolder) {
    setEdition("UK");
    kx::test::TempFolder programFolder;
    SovellusKansio = programFolder.path();
    // Copies and other kinds are passed over; names sort as the folder lists them.
    for (const char* name : {"INVOI-copy.mdb", "INVOI-Kopio.mdb", "INVOI.txt", "BOOKK.mdb"})
        ASSERT_TRUE(
            QFile::copy(kx::test::dataPath("templates/INVOI.mdb"), programFolder.file(name)));
    ASSERT_TRUE(
        QFile::copy(kx::test::dataPath("templates/INVOI.mdb"), programFolder.file("INVOI001.mdb")));
    QFile::setPermissions(programFolder.file("INVOI001.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Database d = db::Database::open(programFolder.file("INVOI001.mdb"));
        d.execute("INSERT INTO company (Name, Version) VALUES ('Demo Ltd', '0.0.1')");
        d.close();
    }
    window_.tagText = "INVOICING";
    OhjelmaKoodi = "INVOI";
    TietokantaPolku = "Missing.mdb";
    QStringList updated;
    setStructureUpdate([&](QString& file, const std::optional<QString>&) {
        updated << file;
        return true;
    });

    EXPECT_EQ(reportDatabaseCheck(dbcheck::FileMissing), dbcheck::FileMissing);
    EXPECT_EQ(TietokantaPolku, programFolder.file("INVOI001.mdb"));
    EXPECT_EQ(window_.status, "Demo Ltd [" + TietokantaPolku + "] ");
    // The version check ran on the new current database.
    EXPECT_EQ(updated, QStringList{TietokantaPolku});
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Version FROM company"), programVersion());
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(DatabaseChecks, EnglishNineWithoutACompanyOrInBookkeepingGives98) {
    setEdition("UK");
    kx::test::TempFolder programFolder;
    SovellusKansio = programFolder.path();
    ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/INVOI.mdb"),
                            programFolder.file("INVOI copy.mdb")));
    OhjelmaKoodi = "INVOI";
    TietokantaPolku = "Missing.mdb";
    EXPECT_EQ(reportDatabaseCheck(dbcheck::FileMissing), dbcheck::CurrentMissing);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt,
              "Database not found. ");  // TranslMsgBox ends each part with a blank
    EXPECT_EQ(prompts_.last().style, ui::style::Information);
    EXPECT_EQ(TietokantaPolku, "Missing.mdb");

    prompts_.clear();
    OhjelmaKoodi = "BOOKK";
    EXPECT_EQ(reportDatabaseCheck(dbcheck::FileMissing), dbcheck::CurrentMissing);
    EXPECT_TRUE(prompts_.shown().empty());
}

// ---- versions -------------------------------------------------------------------

TEST(Versions, CompareAsNumbersPartByPart) {
    struct Case {
        const char* program;
        const char* database;
        VersionOrder order;
    };
    const Case cases[] = {
        {"5.6.2605", "5.06.2605", VersionOrder::Same},  // leading zeros do not count
        {"5.6.2605", "5.6.2600", VersionOrder::Older},
        {"5.6.2605", "", VersionOrder::Older},
        {"5.6.2605", "6.1", VersionOrder::Older},  // not three parts
        {"5.6.2605", "5.6.2605.1", VersionOrder::Older},
        {"5.6.2605", "x.6.2605", VersionOrder::Older},  // no number reads as 0
        {"5.6.2605", "5.6.2605b", VersionOrder::Same},
        {"5.10.0", "5.9.9", VersionOrder::Older},
        {"5.6.2605", "6.0.0", VersionOrder::Newer},
        {"0.1.0", "0.1.0", VersionOrder::Same},
        {"0.1.0", "0.0.99", VersionOrder::Older},
        {"1.2.3", "99999999999999999999999.0.0", VersionOrder::Newer},
        // Regression: a later part used to count by itself, so a database
        // with a larger minor number but a smaller revision was taken for an
        // older one and "updated" by a program older than itself.
        {"5.6.2605", "5.7.100", VersionOrder::Newer},
        // Regression: 5.10.0 is newer than 5.9.9, not older because 0 < 9.
        {"5.9.9", "5.10.0", VersionOrder::Newer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareVersions(c.program, c.database), c.order)
            << c.program << " / " << c.database;
        EXPECT_EQ(VersioVanhentunut(c.program, c.database), c.order == VersionOrder::Older)
            << c.program << " / " << c.database;
    }
}

TEST(Versions, ProgramVersionIsTheBuildsWithoutLeadingZeros) {
    EXPECT_EQ(programVersion(),
              QString("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    // The project version of the root CMakeLists.txt, the one place it is set.
    QFile root(QStringLiteral(KX_SOURCE_DATA_DIR "/../CMakeLists.txt"));
    ASSERT_TRUE(root.open(QIODevice::ReadOnly));
    const QRegularExpression project(QStringLiteral(R"(project\(KX4700 VERSION ([0-9.]+))"));
    const QRegularExpressionMatch m = project.match(QString::fromUtf8(root.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(programVersion(), m.captured(1));
}

TEST(Versions, StoreFollowsTheProgramKindsSection) {
    struct Case {
        const char* tag;
        const char* table;
        const char* field;
    };
    const Case cases[] = {
        {"INVOICING", "company", "Version"},
        {"bookkeeping", "company", "Version"},
        {"KIRJANPITO", "Määrittelyt", "Versio"},
        {"LASKUTUS", "yhtio", "Versio"},
        {"", "yhtio", "Versio"},
        {"INVO", "yhtio", "Versio"},
    };
    for (const Case& c : cases) {
        const VersionStore s = versionStoreFor(QString::fromUtf8(c.tag));
        EXPECT_EQ(s.table, QString::fromUtf8(c.table)) << c.tag;
        EXPECT_EQ(s.field, QString::fromUtf8(c.field)) << c.tag;
    }
}

TEST_F(DatabaseChecks, AnOlderDatabaseIsUpdatedAndGetsTheProgramsVersion) {
    struct Case {
        const char* kind;
        const char* tag;
        const char* insert;
        const char* read;
    };
    const Case cases[] = {
        {"LASKU", "LASKUTUS", "INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.0.9')",
         "SELECT Versio FROM Yhtio"},
        {"PALKA", "PALKANLASKENTA", "INSERT INTO Yhtio (Nimi) VALUES ('A')",
         "SELECT Versio FROM Yhtio"},
        {"INVOI", "INVOICING", "INSERT INTO company (Name, Version) VALUES ('A', '0.0.1')",
         "SELECT Version FROM company"},
        {"BOOKK", "BOOKKEEPING", "INSERT INTO Company (CompanyName, Version) VALUES ('A', '')",
         "SELECT Version FROM Company"},
        {"KIRJA", "KIRJANPITO",
         "INSERT INTO [Määrittelyt] ([Yhtiön nimi], Versio) VALUES ('A', '0.0.0')",
         "SELECT Versio FROM [Määrittelyt]"},
    };
    for (const Case& c : cases) {
        useCompany(c.kind, QString::fromLatin1(c.kind) + ".mdb", {QString::fromUtf8(c.insert)});
        window_.tagText = c.tag;
        QStringList calls;
        setStructureUpdate([&](QString& file, const std::optional<QString>& option) {
            calls << file + "|" + option.value_or("<none>");
            return true;
        });
        VersionCheckOutcome outcome{};
        EXPECT_EQ(TarkistaTietokantaversio(&outcome), programVersion()) << c.kind;
        EXPECT_EQ(outcome, VersionCheckOutcome::Updated) << c.kind;
        EXPECT_EQ(calls, QStringList{TietokantaPolku + "|show_msg"}) << c.kind;
        EXPECT_EQ(storedText(TietokantaPolku, QString::fromUtf8(c.read)), programVersion())
            << c.kind;
    }
    EXPECT_TRUE(prompts_.shown().empty());
}

// Regression: when the structure update answered False the version check
// still returned the program's version, as if the update had run, and told
// the user nothing, so a database without the structure the windows expect
// was used as current. The failure is now reported, the stored version is
// left, and the check returns the empty text.
TEST_F(DatabaseChecks, AFailedUpdateIsReportedAndTheDatabaseIsNotMarkedCurrent) {
    for (const char* edition : {"FI", "UK"}) {
        setEdition(edition);
        prompts_.clear();
        useCompany("LASKU", "Laskut.mdb",
                   {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.0.9')"});
        int calls = 0;
        setStructureUpdate([&](QString&, const std::optional<QString>&) {
            ++calls;
            return false;
        });
        VersionCheckOutcome outcome{};
        EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
        EXPECT_EQ(outcome, VersionCheckOutcome::UpdateFailed);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(storedText(TietokantaPolku, "SELECT Versio FROM Yhtio"), "0.0.9");
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
        if (QString(edition) == "FI")
            EXPECT_EQ(prompts_.last().prompt,
                      "Tietokannan " + TietokantaPolku + " rakenteen päivitys ohjelman versioon " +
                          programVersion() +
                          " ei onnistunut, eikä tietokantaa merkitty päivitetyksi. Tietokannan "
                          "versio on edelleen 0.0.9.");
        else
            EXPECT_EQ(prompts_.last().prompt,
                      "The structure of the database " + TietokantaPolku +
                          " could not be updated to version " + programVersion() +
                          " of the program, and the database was not marked as updated. The "
                          "database is still of version 0.0.9.");
        // The database stays the current one, at its old version.
        EXPECT_FALSE(TietokantaPolku.isEmpty());
    }
}

TEST_F(DatabaseChecks, AnUpdateThatThrowsCountsAsFailed) {
    useCompany("LASKU", "Laskut.mdb", {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.0.9')"});
    setStructureUpdate([](QString&, const std::optional<QString>&) -> bool {
        throw kx::platform::Error(3044, "Polkua ei löydy");
    });
    VersionCheckOutcome outcome{};
    EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
    EXPECT_EQ(outcome, VersionCheckOutcome::UpdateFailed);
    EXPECT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Versio FROM Yhtio"), "0.0.9");
}

TEST_F(DatabaseChecks, WithoutAnInstalledUpdateTheHookAnswersFalse) {
    QString file = "x.mdb";
    EXPECT_FALSE(PaivitaTietokanta(file, QStringLiteral("show_msg")));
    EXPECT_EQ(file, "x.mdb");
    useCompany("LASKU", "Laskut.mdb", {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.0.1')"});
    VersionCheckOutcome outcome{};
    TarkistaTietokantaversio(&outcome);
    EXPECT_EQ(outcome, VersionCheckOutcome::UpdateFailed);
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Versio FROM Yhtio"), "0.0.1");
    EXPECT_EQ(prompts_.shown().size(), 1u);  // the user is told it did not happen
}

TEST_F(DatabaseChecks, ACurrentDatabaseIsLeftAlone) {
    useCompany("LASKU", "Laskut.mdb",
               {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '" + programVersion() + "')"});
    bool called = false;
    setStructureUpdate([&](QString&, const std::optional<QString>&) { return called = true; });
    VersionCheckOutcome outcome{};
    EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
    EXPECT_EQ(outcome, VersionCheckOutcome::Current);
    EXPECT_FALSE(called);
    EXPECT_TRUE(prompts_.shown().empty());
}

// Regression: a file stamped with the program's version by a build that
// shipped less structure (two builds called themselves by one version) was
// left alone, and windows failed on the missing table or field. A file that
// lacks structure the program needs is brought up whatever its version; one
// that lacks nothing is still left alone.
TEST_F(DatabaseChecks, ACurrentDatabaseLackingStructureIsUpdatedAllTheSame) {
    for (const bool lacking : {true, false}) {
        SCOPED_TRACE(lacking ? "lacking" : "whole");
        useCompany("LASKU", "Laskut.mdb",
                   {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '" + programVersion() + "')"});
        QString asked;
        setStructureLack([&](const QString& file) {
            asked = file;
            return lacking;
        });
        int calls = 0;
        setStructureUpdate([&](QString&, const std::optional<QString>&) { return ++calls, true; });
        VersionCheckOutcome outcome{};
        TarkistaTietokantaversio(&outcome);
        EXPECT_EQ(asked, TietokantaPolku);
        EXPECT_EQ(calls, lacking ? 1 : 0);
        EXPECT_EQ(outcome, lacking ? VersionCheckOutcome::Updated : VersionCheckOutcome::Current);
        EXPECT_EQ(storedText(TietokantaPolku, "SELECT Versio FROM Yhtio"), programVersion());
    }
}

// Regression: a database written by a newer program used to be "updated" by
// an older one (taken back to the older structure and stamped with the older
// version), and then only warned about and used as it was. It is now refused:
// the user is told why, it is no longer the current database, and the menus
// keep only the company items for choosing another.
TEST_F(DatabaseChecks, ANewerDatabaseIsRefusedWithAMessage) {
    for (const char* edition : {"FI", "UK"}) {
        setEdition(edition);
        useCompany("LASKU", "Laskut.mdb",
                   {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.10.0')"});
        const QString file = TietokantaPolku;
        giveMenus(window_);
        bool called = false;
        setStructureUpdate([&](QString&, const std::optional<QString>&) { return called = true; });
        prompts_.clear();
        VersionCheckOutcome outcome{};
        EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
        EXPECT_EQ(outcome, VersionCheckOutcome::DatabaseNewer);
        EXPECT_FALSE(called);
        EXPECT_EQ(storedText(file, "SELECT Versio FROM Yhtio"), "0.10.0");
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
        if (QString(edition) == "FI")
            EXPECT_EQ(prompts_.last().prompt,
                      "Tietokannan " + file + " versio on 0.10.0, mutta ohjelman versio on " +
                          programVersion() +
                          ".\n\nTietokanta on tehty ohjelman uudemmalla versiolla, eikä sitä voi "
                          "käyttää tällä ohjelmalla. Päivitä ohjelma ennen kuin käytät tätä "
                          "tietokantaa.");
        else
            EXPECT_EQ(prompts_.last().prompt,
                      "The database " + file +
                          " is of version 0.10.0, but this program is of version " +
                          programVersion() +
                          ".\n\nThe database was made by a newer version of the program and "
                          "cannot be used with this one. Please update the program before you "
                          "use this database.");
        // Refused: no routine opens it as the current database any more.
        EXPECT_TRUE(TietokantaPolku.isEmpty());
        EXPECT_FALSE(window_.enabled("&Laskut"));
        EXPECT_TRUE(window_.enabled("1 Testi Oy"));
        EXPECT_TRUE(window_.enabled("&Yhtiöt"));
    }
}

db::Database openFixtureAsServer(const QString& connectText, bool, bool) {
    return db::Database::open(connectText);
}

TEST_F(DatabaseChecks, ServerDatabasesAreNeverUpdatedHere) {
    const QString file = company("LASKU", "Palvelin.mdb",
                                 {"INSERT INTO Yhtio (Nimi, Versio) VALUES ('A', '0.0.1')"});
    setServerDatabaseOpener(openFixtureAsServer);
    TietokantaTyyppi = 1;
    YhteysMerkkijono = file;
    bool called = false;
    setStructureUpdate([&](QString&, const std::optional<QString>&) { return called = true; });
    VersionCheckOutcome outcome{};
    EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
    EXPECT_EQ(outcome, VersionCheckOutcome::ServerNotUpdated);
    EXPECT_FALSE(called);
    EXPECT_EQ(storedText(file, "SELECT Versio FROM Yhtio"), "0.0.1");

    TietokantaTyyppi = 2;  // the web-service kind has no database to read
    EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
    EXPECT_EQ(outcome, VersionCheckOutcome::NotChecked);
    EXPECT_FALSE(called);
}

TEST_F(DatabaseChecks, AnEmptyCompanyTableCannotTakeTheVersion) {
    useCompany("LASKU", "Laskut.mdb");
    int calls = 0;
    setStructureUpdate([&](QString&, const std::optional<QString>&) { return ++calls, true; });
    VersionCheckOutcome outcome{};
    EXPECT_EQ(TarkistaTietokantaversio(&outcome), "");
    EXPECT_EQ(outcome, VersionCheckOutcome::UpdateFailed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Versio FROM Yhtio"), "<no row>");
    EXPECT_TRUE(prompts_.shown().empty());
}

// ---- small maintenance ------------------------------------------------------------

TEST_F(DatabaseChecks, NullMemosOfTheFirstRowGetABlank) {
    useCompany("LASKU", "Laskut.mdb",
               {"ALTER TABLE Yhtio ADD COLUMN Lisatiedot MEMO",
                "ALTER TABLE Yhtio ADD COLUMN Huomautus MEMO",
                "INSERT INTO Yhtio (Nimi, Lisatiedot, Huomautus) VALUES ('Eka', NULL, '')",
                "INSERT INTO Yhtio (Nimi) VALUES ('Toka')"});
    QString table = "yhtio";
    AlustaMemokentat(table);
    EXPECT_EQ(table, "yhtio");
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Lisatiedot FROM Yhtio WHERE Nimi = 'Eka'"), " ");
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Huomautus FROM Yhtio WHERE Nimi = 'Eka'"), "");
    // Text fields and the other rows are not touched.
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Katuosoite FROM Yhtio WHERE Nimi = 'Eka'"),
              "<null>");
    EXPECT_EQ(storedText(TietokantaPolku, "SELECT Lisatiedot FROM Yhtio WHERE Nimi = 'Toka'"),
              "<null>");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(DatabaseChecks, MemoInitialisationWithoutMemosOrRowsChangesNothing) {
    useCompany("LASKU", "Laskut.mdb", {"ALTER TABLE Yhtio ADD COLUMN Lisatiedot MEMO"});
    const QByteArray before = kx::test::readFileBytes(TietokantaPolku);
    QString table = "Yhtio";  // no row
    AlustaMemokentat(table);
    EXPECT_EQ(kx::test::readFileBytes(TietokantaPolku), before);
    useCompany("LASKU", "Laskut.mdb", {"INSERT INTO Maksut (Lasku_nro) VALUES (1)"});
    const QByteArray withRow = kx::test::readFileBytes(TietokantaPolku);
    QString payments = "Maksut";  // a row, no memo fields
    AlustaMemokentat(payments);
    EXPECT_EQ(kx::test::readFileBytes(TietokantaPolku), withRow);
    QString missing = "EiTaulua";
    AlustaMemokentat(missing);
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(DatabaseChecks, MemoInitialisationRefusesANameThatIsNoTableName) {
    useCompany("LASKU", "Laskut.mdb", {"INSERT INTO Yhtio (Nimi) VALUES ('A')"});
    QString table = "Yhtio]; DROP TABLE [Koodit";
    AlustaMemokentat(table);
    db::Database d = db::Database::open(TietokantaPolku);
    EXPECT_TRUE(db::hasTable(d, "Koodit"));
    EXPECT_TRUE(db::hasTable(d, "Yhtio"));
    d.close();
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(DatabaseChecks, ServerCompanyRowGetsIdZeroAndTheQualifiedName) {
    const QString file = company(
        "LASKU", "Palvelin.mdb",
        {"ALTER TABLE Yhtio ADD COLUMN Lisatiedot MEMO", "INSERT INTO Yhtio (Nimi) VALUES ('A')"});
    setServerDatabaseOpener(openFixtureAsServer);
    TietokantaTyyppi = 1;
    YhteysMerkkijono = file;
    SkeemaNimi = "kx";
    SkeemaErotin = ".";
    QString table = "yhtio";
    AlustaMemokentat(table);
    EXPECT_EQ(table, ".kx.yhtio");
    EXPECT_EQ(storedText(file, "SELECT ID FROM Yhtio"), "0");
    EXPECT_EQ(storedText(file, "SELECT Lisatiedot FROM Yhtio"), " ");
}

TEST_F(DatabaseChecks, VirtualStoreCheckOnlyAnswersTrue) {
    TyoKansio = folder_.path();
    EXPECT_TRUE(TarkistaVirtualStore());
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{});
}

}  // namespace
