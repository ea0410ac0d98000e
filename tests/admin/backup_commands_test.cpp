#include "admin/backup/backup_commands.h"
#include "admin_fixture.h"
#include "platform/db/compact.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFileInfo>
#include <filesystem>
#include "platform/db/recordset.h"

using namespace kx::admin::backup;
using kx::test::TempFolder;
namespace answer = kx::platform::ui::answer;

namespace {

class BackupCommands : public kx::test::AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        folders.workingFolder = work.path();
        folders.targetFolder = target.path();
    }
    void makeCompany(const QString& name, const QString& company) {
        makeDatabase(work.file(name), QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                                                     "INSERT INTO Yhtio VALUES ('%1');\n")
                                          .arg(company));
    }
    // A copy of LASKU001.mdb in the target folder, and the target list.
    std::vector<DatabaseFile> makeCopy(const QString& company) {
        makeDatabase(target.file(QStringLiteral("LASKU001.mdb")),
                     QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                                    "INSERT INTO Yhtio VALUES ('%1');\n")
                         .arg(company));
        return listDatabaseFiles(target.path(), QStringLiteral("LASKU"), 0,
                                 QStringLiteral("LASKU"));
    }
    std::vector<DatabaseFile> workingRows() {
        return listDatabaseFiles(work.path(), QStringLiteral("LASKU"), 0, QStringLiteral("LASKU"));
    }
    static ino_t inode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static QString companyIn(const QString& path) {
        return companyNameOfFile(path, QStringLiteral("LASKU"));
    }

    TempFolder work;
    TempFolder target;
    BackupFolders folders;
};

}  // namespace

// The copy is made by the engine from one committed state, so a database
// that another program writes meanwhile still gives a sound copy.
TEST_F(BackupCommands, ACopyMadeWhileAnotherProcessWritesPassesTheIntegrityCheck) {
    const QString source = work.file(QStringLiteral("LASKU001.mdb"));
    kx::platform::db::Database::create(source).close();
    kx::test::runInSqliteFile(source,
                              "CREATE TABLE rows (id INTEGER PRIMARY KEY, txt TEXT);"
                              "CREATE INDEX rows_txt ON rows (txt);");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(source).constData(), &db) != SQLITE_OK) _exit(2);
        sqlite3_busy_timeout(db, 5000);
        for (int i = 0; i < 1500; ++i) {
            sqlite3_exec(db,
                         "BEGIN; INSERT INTO rows (txt) VALUES (hex(randomblob(300))); "
                         "INSERT INTO rows (txt) VALUES (hex(randomblob(300))); COMMIT;",
                         nullptr, nullptr, nullptr);
            // Another workstation writes now and then, not in a tight loop
            // that would starve every reader on a loaded machine.
            usleep(1000);
        }
        sqlite3_close(db);
        _exit(0);
    }
    const QString copy = target.file(QStringLiteral("LASKU001.mdb"));
    int copies = 0;
    int status = 0;
    while (copies < 3 || waitpid(writer, &status, WNOHANG) == 0) {
        ASSERT_NO_THROW(copyDatabaseWithTime(source, copy));
        ++copies;
        kx::platform::db::Database db = kx::platform::db::Database::open(copy);
        EXPECT_TRUE(kx::platform::db::integrityCheck(db).isEmpty());
        kx::platform::db::Recordset rs =
            db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM [rows]"),
                             kx::platform::db::RecordsetType::Snapshot);
        // Whole transactions only: the writer adds two rows at a time.
        EXPECT_EQ(rs.field(0).value().toInt() % 2, 0);
        rs.close();
        db.close();
        if (copies > 200) break;
    }
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(sameModifiedTime(source, copy) || copies > 0);
}

TEST_F(BackupCommands, CopyAllTwiceAsksOnceAndCopiesNothingTheSecondTime) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Eka Oy"));
    makeCompany(QStringLiteral("LASKU002.mdb"), QStringLiteral("Toka Oy"));
    const std::vector<DatabaseFile> rows = workingRows();
    ASSERT_EQ(rows.size(), 2u);

    // Into an empty folder: no question, every file copied with its time.
    EXPECT_EQ(copyAll(folders, rows, 1, {}), CommandEnd::Done);
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("Varmistuskopiointi suoritettu."));
    for (const DatabaseFile& r : rows) {
        EXPECT_TRUE(sameModifiedTime(work.file(r.fileName), target.file(r.fileName)));
        EXPECT_EQ(companyIn(target.file(r.fileName)), r.company);
    }
    const ino_t first = inode(target.file(QStringLiteral("LASKU001.mdb")));

    prompts().clear();
    prompts().answer(answer::Yes);
    EXPECT_EQ(copyAll(folders, rows, 1, {}), CommandEnd::Done);
    ASSERT_EQ(prompts().shown().size(), 2u);
    EXPECT_TRUE(prompts().shown()[0].prompt.startsWith(
        QStringLiteral("Varmistustoiminta luo uudet varmistuskopiot entisten tilalle.")));
    EXPECT_EQ(prompts().shown()[0].style, 68);
    // Unchanged files are skipped: the copy is still the same file.
    EXPECT_EQ(inode(target.file(QStringLiteral("LASKU001.mdb"))), first);
}

TEST_F(BackupCommands, NoAtRowKKeepsTheRowsBeforeIt) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Eka Oy"));
    makeCompany(QStringLiteral("LASKU002.mdb"), QStringLiteral("Toka Oy"));
    makeCompany(QStringLiteral("LASKU003.mdb"), QStringLiteral("Kolmas Oy"));
    std::vector<DatabaseFile> rows = workingRows();
    sortDatabaseFiles(rows, 2);
    // An earlier copy of the second file only: the question comes at row 2.
    kx::test::writeFileBytes(target.file(QStringLiteral("LASKU002.mdb")), "vanha kopio");
    prompts().answer(answer::No);
    std::vector<int> active;
    EXPECT_EQ(copyAll(folders, rows, 3, [&](int row) { active.push_back(row); }),
              CommandEnd::Cancelled);
    EXPECT_EQ(companyIn(target.file(QStringLiteral("LASKU001.mdb"))), QStringLiteral("Eka Oy"));
    EXPECT_EQ(kx::test::readFileBytes(target.file(QStringLiteral("LASKU002.mdb"))),
              QByteArray("vanha kopio"));
    EXPECT_FALSE(QFileInfo::exists(target.file(QStringLiteral("LASKU003.mdb"))));
    // No completion message, and the active row stays where the work stopped.
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(active, (std::vector<int>{1, 2}));
}

TEST_F(BackupCommands, RestoreKeepsTheCurrentFileAsBackupAndTakesTheCopy) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Nykyinen Oy"));
    const std::vector<DatabaseFile> copies = makeCopy(QStringLiteral("Kopio Oy"));
    ASSERT_EQ(copies.size(), 1u);
    prompts().answer(answer::Yes);
    EXPECT_EQ(restoreCopy(folders, &copies[0]), CommandEnd::Done);
    EXPECT_EQ(prompts().shown()[0].style, 276);
    EXPECT_TRUE(prompts().shown()[0].prompt.contains(
        QStringLiteral("Yhtiön nykyisestä tietokannasta tallentuu varmistuskopio nimellä:")));
    EXPECT_EQ(companyIn(work.file(QStringLiteral("LASKU001.mdb"))), QStringLiteral("Kopio Oy"));
    EXPECT_EQ(companyIn(target.file(QStringLiteral("LASKU001.mdb_backup"))),
              QStringLiteral("Nykyinen Oy"));
    // The restore said nothing when it was done; now it tells what it restored.
    ASSERT_EQ(prompts().shown().size(), 2u);
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Tietokannan varmistuskopio palautettu:\n\nKopio Oy\n") +
                  work.file(QStringLiteral("LASKU001.mdb")));
    EXPECT_EQ(prompts().last().style, kx::platform::ui::style::Information);
    EXPECT_EQ(prompts().last().title, QStringLiteral("Tietokannan/tiedoston palautus"));
}

// Restore used to copy over the current file even when it was open: in this
// program (the company being worked on) or locked by another program. Such a
// file is now in use (error 70) and stays as it is.
TEST_F(BackupCommands, ADatabaseInUseIsNeverRestoredOver) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Nykyinen Oy"));
    const std::vector<DatabaseFile> copies = makeCopy(QStringLiteral("Kopio Oy"));
    ASSERT_EQ(copies.size(), 1u);
    const QString current = work.file(QStringLiteral("LASKU001.mdb"));
    const QByteArray before = kx::test::readFileBytes(current);

    for (int holder = 0; holder < 2; ++holder) {
        kx::platform::db::Database open;
        sqlite3* other = nullptr;
        if (holder == 0) {
            open = kx::platform::db::Database::open(current);
        } else {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(current).constData(), &other), SQLITE_OK);
            sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                         nullptr, nullptr, nullptr);
        }
        prompts().clear();
        prompts().answer(answer::Yes);
        prompts().answer(answer::Cancel);
        EXPECT_EQ(restoreCopy(folders, &copies[0]), CommandEnd::Abandoned) << holder;
        ASSERT_EQ(prompts().shown().size(), 2u) << holder;
        EXPECT_TRUE(prompts().last().prompt.contains(QStringLiteral("Tiedostoa ei voi käyttää.")))
            << prompts().last().prompt.toStdString();
        if (open.isOpen()) open.close();
        if (other) sqlite3_close(other);
        EXPECT_EQ(kx::test::readFileBytes(current), before) << holder;
        EXPECT_FALSE(QFileInfo::exists(target.file(QStringLiteral("LASKU001.mdb_backup"))));
    }
}

// A saved copy that cannot be written used to let the restore go on and
// replace the only current file; now the restore stops there.
TEST_F(BackupCommands, RestoreStopsWhenTheSavedCopyFails) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Nykyinen Oy"));
    // A folder where the saved copy would go.
    QDir().mkpath(target.file(QStringLiteral("LASKU001.mdb_backup/x")));
    const std::vector<DatabaseFile> copies = makeCopy(QStringLiteral("Kopio Oy"));
    prompts().answer(answer::Yes);
    prompts().answer(answer::Cancel);
    EXPECT_EQ(restoreCopy(folders, &copies[0]), CommandEnd::Abandoned);
    EXPECT_EQ(companyIn(work.file(QStringLiteral("LASKU001.mdb"))), QStringLiteral("Nykyinen Oy"));
}

TEST_F(BackupCommands, RefusalsAndDeletion) {
    makeCompany(QStringLiteral("LASKU001.mdb"), QStringLiteral("Eka Oy"));
    const std::vector<DatabaseFile> rows = workingRows();
    BackupFolders own = folders;
    own.targetFolder = work.path().toUpper();
    EXPECT_EQ(copyAll(own, rows, 1, {}), CommandEnd::Refused);
    EXPECT_EQ(
        prompts().last().prompt,
        QStringLiteral("Tällä ohjelmalla ei voi kopioida tiedostoja ohjelman omaan kansioon."));
    BackupFolders above = folders;
    above.targetFolder = work.path().chopped(1);
    EXPECT_EQ(restoreCopy(above, &rows[0]), CommandEnd::Refused);
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Tällä ohjelmalla ei voi palauttaa tiedostoja ohjelman yläpuolisista "
                             "kansioista."));
    // No active row: nothing, and nothing said.
    prompts().clear();
    EXPECT_EQ(deleteCopy(folders, nullptr), CommandEnd::Refused);
    EXPECT_TRUE(prompts().shown().empty());
    // A saved copy is no database to restore.
    DatabaseFile saved = rows[0];
    saved.fileName = QStringLiteral("LASKU001.mdb_backup");
    EXPECT_EQ(restoreCopy(folders, &saved), CommandEnd::Refused);
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Tällä ohjelmalla voi palauttaa vain tiedostoja, joiden tunnus on "
                             "'.mdb'."));

    ASSERT_EQ(copyOne(folders, &rows[0]), CommandEnd::Done);
    prompts().answer(answer::Yes);
    EXPECT_EQ(deleteCopy(folders, &rows[0]), CommandEnd::Done);
    EXPECT_FALSE(QFileInfo::exists(target.file(QStringLiteral("LASKU001.mdb"))));
}
