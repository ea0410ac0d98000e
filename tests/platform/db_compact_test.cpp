#include "db_test_support.h"
#include "platform/db/compact.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <stdexcept>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;
using kx::test::TempFolder;

namespace {

// A database that has grown and shrunk: most of its rows deleted.
QString makeSparseDatabase(const TempFolder& folder) {
    // A text key too: its index is ordered by the program's own collation.
    const QString path = kx::test::makeDatabase(
        folder, "001.mdb",
        {"CREATE TABLE [Rivit] ([Nro] LONG PRIMARY KEY, [Teksti] MEMO)",
         "CREATE TABLE [Koodit] ([KoodiNimi] TEXT(50) NOT NULL PRIMARY KEY)",
         "INSERT INTO [Koodit] VALUES ('Öljy')", "INSERT INTO [Koodit] VALUES ('auto')",
         "INSERT INTO [Koodit] VALUES ('Äes')", "INSERT INTO [Koodit] VALUES ('Zeta')"});
    Database db = Database::open(path);
    {
        Transaction tx;
        for (int i = 1; i <= 2000; ++i)
            db.execute("INSERT INTO [Rivit] VALUES (?, ?)",
                       {Value(i), Value(QString(200, QChar(u'a' + i % 26)))});
        db.execute("DELETE FROM [Rivit] WHERE [Nro] > 100");
        tx.commit();
    }
    return path;
}

qint64 rowCount(const QString& path) {
    Database db = Database::open(path);
    return db.openRecordset("Rivit", RecordsetType::Snapshot).recordCount();
}

}  // namespace

TEST(DbCompact, CompactsInPlaceAndKeepsTheData) {
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    ::chmod(path.toUtf8().constData(), 0640);
    const qint64 before = QFileInfo(path).size();
    std::vector<CompactStage> stages;
    compactDatabase(path, {[&](CompactStage s) { stages.push_back(s); }});
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    EXPECT_EQ(rowCount(path), 100);
    EXPECT_EQ(stages,
              (std::vector<CompactStage>{CompactStage::CopyWritten, CompactStage::CopyChecked,
                                         CompactStage::BeforeReplace}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"001.mdb"});
    EXPECT_EQ(QFileInfo(path).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadUser | QFile::WriteUser |
                                                 QFile::ReadGroup);
    Database db = Database::open(path);
    EXPECT_TRUE(integrityCheck(db).isEmpty());
    Recordset codes = db.openRecordset("SELECT KoodiNimi FROM [Koodit] ORDER BY KoodiNimi",
                                       RecordsetType::Snapshot);
    QStringList order;
    for (; !codes.eof(); codes.moveNext()) order << codes.value(0).toText();
    EXPECT_EQ(order, (QStringList{"auto", "Zeta", "Äes", "Öljy"}));
}

TEST(DbCompact, AFailureBeforeTheReplaceLeavesTheOriginalByteForByte) {
    for (const CompactStage failing :
         {CompactStage::CopyWritten, CompactStage::CopyChecked, CompactStage::BeforeReplace}) {
        TempFolder folder;
        const QString path = makeSparseDatabase(folder);
        const auto before = kx::test::folderBytes(folder.path());
        QString text;
        const int n = errorOf(
            [&] {
                compactDatabase(path, {[&](CompactStage s) {
                                    if (s == failing) throw Error(61, "Levy täynnä");
                                }});
            },
            &text);
        EXPECT_EQ(n, 61);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains("Levy täynnä")) << text.toStdString();
        EXPECT_EQ(kx::test::folderBytes(folder.path()), before) << "stage " << int(failing);
        EXPECT_EQ(liveConnectionCount(), 0);
        EXPECT_EQ(rowCount(path), 100);
    }
    // Not only our own errors: anything thrown stops it the same way.
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    const auto before = kx::test::folderBytes(folder.path());
    EXPECT_THROW(
        compactDatabase(path, {[](CompactStage) { throw std::runtime_error("cancelled"); }}),
        std::runtime_error);
    EXPECT_EQ(kx::test::folderBytes(folder.path()), before);
}

TEST(DbCompact, AReadOnlyFolderStopsItWithTheOriginalUnchanged) {
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    const auto before = kx::test::folderBytes(folder.path());
    ::chmod(folder.path().toUtf8().constData(), 0555);
    ::chmod(path.toUtf8().constData(), 0666);
    // The superuser writes anywhere, so the attempt runs as an ordinary user there.
    const auto attempt = [&] {
        try {
            compactDatabase(path);
        } catch (const Error& e) {
            return e.text().contains(path);
        }
        return false;
    };
    bool refused;
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && attempt() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        refused = attempt();
    }
    ::chmod(folder.path().toUtf8().constData(), 0755);
    EXPECT_TRUE(refused);
    EXPECT_EQ(kx::test::folderBytes(folder.path()), before);
}

TEST(DbCompact, RefusedWhileTheFileIsInUse) {
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    const QByteArray bytes = kx::test::readFileBytes(path);
    {
        Database open = Database::open(path);
        EXPECT_EQ(errorOf([&] { compactDatabase(path); }), 3356);
    }
    {
        Transaction tx;
        EXPECT_EQ(errorOf([&] { compactDatabase(path); }), 3356);
    }
    {
        kx::test::LockingProgram reader(path, /*exclusive=*/false);
        ASSERT_TRUE(reader.locked());
        EXPECT_EQ(errorOf([&] { compactDatabase(path); }), 3045);
    }
    EXPECT_EQ(kx::test::readFileBytes(path), bytes);
    EXPECT_EQ(errorOf([&] { compactDatabase(folder.file("puuttuu.mdb")); }), 3024);
    EXPECT_FALSE(QFileInfo::exists(folder.file("puuttuu.mdb")));
}

TEST(DbCompact, IntegrityCheckReportsTheProblems) {
    TempFolder folder;
    const QString path = kx::test::makeDatabase(
        folder, "a.mdb",
        {"CREATE TABLE [T] ([A] LONG, [B] TEXT(10))", "CREATE INDEX [IxB] ON [T] ([B])"});
    {
        Database db = Database::open(path);
        Transaction tx;
        for (int i = 0; i < 50; ++i)
            db.execute("INSERT INTO [T] VALUES (?, ?)", {Value(i), Value(QString::number(i))});
        tx.commit();
        EXPECT_EQ(integrityCheck(db), QStringList{});
    }
    // Damage: the index is told it covers another column than it holds.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(raw,
                 "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE INDEX "
                 "\"IxB\" ON \"T\" (\"A\")' "
                 "WHERE name = 'IxB'",
                 nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
    Database db = Database::open(path);
    const QStringList problems = integrityCheck(db);
    EXPECT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.join(u' ').contains("IxB")) << problems.join(u'\n').toStdString();
}

namespace {

QStringList filesOf(const TempFolder& folder) {
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

}  // namespace

// Regression: a compaction killed during the copy or its check left a hidden
// full-size copy ".<name>.compact-<random>.tmp" (and its journal) beside the
// database, and nothing ever removed it: repeated kills filled the disk. The
// copy is now held locked while its compaction lives, and the next
// compaction (or the start-up) removes the copies no live process holds.
TEST(DbCompact, AKilledCompactionsCopyIsRemovedOnceNoProcessHoldsIt) {
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        try {
            compactDatabase(path, {[&](CompactStage s) {
                                if (s != CompactStage::CopyWritten) return;
                                const char byte = 1;
                                if (::write(ready[1], &byte, 1) != 1) _exit(2);
                                for (;;) ::pause();  // killed here, mid-compaction
                            }});
        } catch (...) {
        }
        _exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    QStringList copies = filesOf(folder).filter(QRegularExpression("^\\.001\\.mdb\\.compact-"));
    ASSERT_EQ(copies.size(), 1) << filesOf(folder).join(' ').toStdString();
    const QString copy = folder.file(copies.first());
    EXPECT_GT(QFileInfo(copy).size(), 0);
    // While the compaction lives its copy stays.
    EXPECT_EQ(removeCompactLeftovers(folder.path()), QStringList());
    EXPECT_TRUE(QFileInfo::exists(copy));

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(QFileInfo::exists(copy));  // what the kill leaves behind
    EXPECT_EQ(rowCount(path), 100);

    EXPECT_EQ(removeCompactLeftovers(folder.path()), QStringList{copy});
    EXPECT_EQ(filesOf(folder), QStringList{"001.mdb"});
}

TEST(DbCompact, OnlyTheProgramsOwnLeftoversAreRemoved) {
    TempFolder folder;
    const QString path = makeSparseDatabase(folder);
    const QStringList leftovers = {".001.mdb.compact-1x9z.tmp", ".001.mdb.compact-1x9z.tmp-journal",
                                   ".muu.mdb.compact-k2.tmp-journal"};  // its copy already gone
    const QStringList others = {
        ".001.mdb.compact-ABC.tmp",  // not a name this program makes
        "001.mdb.compact-abc.tmp",
        ".001.mdb.compact-abc.tmpx",
        ".001.mdb.compact-.tmp",
        ".001.mdb.tmp",
        "s2db.tmp",
    };
    for (const QString& name : leftovers + others) kx::test::writeFileBytes(folder.file(name), "x");
    // A link with a leftover's name is no copy of ours, and what it names stays.
    TempFolder elsewhere;
    kx::test::writeFileBytes(elsewhere.file("tärkeä.mdb"), "data");
    ASSERT_TRUE(QFile::link(elsewhere.file("tärkeä.mdb"), folder.file(".002.mdb.compact-l1.tmp")));

    QStringList removed = removeCompactLeftovers(folder.path());
    removed.sort();
    QStringList expected;
    for (const QString& name : leftovers) expected << folder.file(name);
    expected.sort();
    EXPECT_EQ(removed, expected);
    QStringList left = others;
    left << "001.mdb"
         << ".002.mdb.compact-l1.tmp";
    left.sort();
    EXPECT_EQ(filesOf(folder), left);
    EXPECT_EQ(kx::test::readFileBytes(elsewhere.file("tärkeä.mdb")), "data");

    // The next compaction clears them as well, and leaves the rest.
    kx::test::writeFileBytes(folder.file(".001.mdb.compact-5.tmp"), "x");
    compactDatabase(path);
    EXPECT_EQ(filesOf(folder), left);
}
