#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/odbc_connection_p.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;

namespace {

class DbWorkspace : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(Workspace::depth(), 0);
        // A server table is written through a recordset by its key; a file
        // table is written by its rowid and needs none.
        const QString table =
            server() ? "CREATE TABLE [Rivit] ([Nro] LONG PRIMARY KEY, [Teksti] TEXT(20))"
                     : "CREATE TABLE [Rivit] ([Nro] LONG, [Teksti] TEXT(20))";
        path = makeDatabase("a.mdb", {table});
        other = makeDatabase("b.mdb", {table});
    }
    void TearDown() override {
        while (Workspace::depth() > 0) Workspace::rollback();
    }

    // The rows as a fresh handle sees them.
    QList<qint64> rows(const QString& file) {
        Database db = open(file);
        Recordset rs =
            db.openRecordset("SELECT Nro FROM [Rivit] ORDER BY Nro", RecordsetType::Snapshot);
        QList<qint64> out;
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toInt();
        return out;
    }

    // What a connection outside the program sees: only committed rows.
    int committedRows(const QString& file) { return dbs.committedRows(file, "Rivit"); }

    // A routine of its own: opens its handle, writes, closes.
    void insertThroughOwnHandle(const QString& file, int nro) {
        Database db = open(file);
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (?)", {Value(nro)});
        db.close();
    }

    QString path, other;
};

}  // namespace

KX_BACKENDS(DbWorkspace);

TEST_P(DbWorkspace, RollbackCoversEveryHandleOfTheProcess) {
    Database caller = open(path);
    Workspace::beginTrans();
    caller.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
    insertThroughOwnHandle(path, 2);  // a handle opened after the transaction began
    Recordset rs = caller.openRecordset("Rivit");
    rs.addNew();
    rs.setValue("Nro", Value(3));
    rs.update();
    EXPECT_EQ(rows(path), (QList<qint64>{1, 2, 3}));  // seen inside the process
    EXPECT_EQ(committedRows(path), 0);                // not yet outside it
    Workspace::rollback();
    EXPECT_EQ(rows(path), QList<qint64>{});
    EXPECT_EQ(Workspace::depth(), 0);
}

TEST_P(DbWorkspace, CommitCoversEveryConnectionAndKeepsThemOpenUntilThen) {
    const int before = liveConnectionCount();
    Workspace::beginTrans();
    insertThroughOwnHandle(path, 1);
    insertThroughOwnHandle(other, 2);
    // Both handles are closed, but their writes belong to the transaction.
    EXPECT_EQ(liveConnectionCount(), before + 2);
    EXPECT_EQ(committedRows(path), 0);
    Workspace::commitTrans();
    EXPECT_EQ(liveConnectionCount(), before);
    EXPECT_EQ(committedRows(path), 1);
    EXPECT_EQ(committedRows(other), 1);
}

TEST_P(DbWorkspace, InnerLevelsRollBackOnTheirOwn) {
    Database db = open(path);
    Workspace::beginTrans();
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
    Workspace::beginTrans();
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)");
    EXPECT_EQ(Workspace::depth(), 2);
    Workspace::rollback();
    Workspace::beginTrans();
    insertThroughOwnHandle(path, 3);
    Workspace::commitTrans();
    EXPECT_EQ(committedRows(path), 0);
    Workspace::commitTrans();
    EXPECT_EQ(rows(path), (QList<qint64>{1, 3}));
    EXPECT_EQ(committedRows(path), 2);
}

TEST_P(DbWorkspace, TransactionScopeCommitsOnlyWhenTold) {
    Database db = open(path);
    {
        Transaction tx;
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
    }  // left without commit
    EXPECT_EQ(rows(path), QList<qint64>{});
    try {
        Transaction tx;
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)");
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows(path), QList<qint64>{});
    {
        Transaction tx;
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (3)");
        tx.commit();
        EXPECT_FALSE(tx.active());
        EXPECT_EQ(errorOf([&] { tx.commit(); }), 3034);
    }
    EXPECT_EQ(rows(path), QList<qint64>{3});
    EXPECT_EQ(Workspace::depth(), 0);
}

TEST_P(DbWorkspace, AnAbandonedInnerLevelIsRolledBackNotCommitted) {
    // An inner step that began a level and failed without ending it must not
    // have its half-done writes committed by the outer step's commit.
    Database db = open(path);
    Transaction outer;
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
    Workspace::beginTrans();
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)");
    outer.commit();
    EXPECT_EQ(Workspace::depth(), 0);
    EXPECT_EQ(rows(path), QList<qint64>{1});
}

TEST_P(DbWorkspace, EndingWithoutBeginningAndNestingTooDeep) {
    EXPECT_EQ(errorOf([] { Workspace::commitTrans(); }), 3034);
    EXPECT_EQ(errorOf([] { Workspace::rollback(); }), 3034);
    for (int i = 0; i < Workspace::kMaxDepth; ++i) Workspace::beginTrans();
    EXPECT_EQ(errorOf([] { Workspace::beginTrans(); }), 3003);
    EXPECT_EQ(Workspace::depth(), Workspace::kMaxDepth);
}

TEST_P(DbWorkspace, RecordsetsSurviveTheEndOfATransaction) {
    Database db = open(path);
    {
        Transaction fill;
        for (int i = 1; i <= 200; ++i)
            db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (?)", {Value(i)});
        fill.commit();
    }
    Workspace::beginTrans();
    Recordset snap =
        db.openRecordset("SELECT * FROM [Rivit] ORDER BY Nro", RecordsetType::Snapshot);
    Recordset dyn = db.openRecordset("SELECT * FROM [Rivit] ORDER BY Nro");
    dyn.addNew();
    dyn.setValue("Nro", Value(999));
    dyn.update();
    // Opened inside the transaction; only its first row is read when it ends.
    Recordset inside =
        db.openRecordset("SELECT * FROM [Rivit] ORDER BY Nro", RecordsetType::Snapshot);
    Workspace::rollback();
    int n = 0;
    for (; !snap.eof(); snap.moveNext()) ++n;
    EXPECT_EQ(n, 200);
    n = 0;
    for (; !inside.eof(); inside.moveNext()) ++n;
    EXPECT_EQ(n, 201);  // as it was read: with the row the transaction had added
    // The row the dynaset added is gone with the transaction.
    EXPECT_EQ(errorOf([&] { dyn.setBookmark(dyn.lastModified()); }), 3167);
    dyn.moveLast();
    EXPECT_EQ(dyn.value("Nro").toInt(), 200);
}

namespace {

// Whether another program on the same database could begin writing now.
bool otherCanWrite(bool server, const QString& target) {
    if (server) {
        kx::test::OdbcConnection other(target);
        const auto r = other.query("SELECT GET_LOCK(CONCAT('kx-write:', DATABASE()), 0)");
        const bool free = !r.empty() && r[0][0] && *r[0][0] == u"1";
        if (free) other.execute("DO RELEASE_LOCK(CONCAT('kx-write:', DATABASE()))");
        return free;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(target.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, 0);
    const int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return rc == SQLITE_OK;
}

}  // namespace

TEST_P(DbWorkspace, AWriteTransactionHoldsTheWriteLockUntilTheOutermostLevelEnds) {
    Database db = open(path);
    Transaction outer;
    // The outer level has only read: nothing is locked yet.
    EXPECT_TRUE(db.openRecordset("SELECT Nro FROM [Rivit]", RecordsetType::Snapshot).eof());
    EXPECT_TRUE(otherCanWrite(server(), path));
    {
        WriteTransaction tx(db);
        EXPECT_FALSE(otherCanWrite(server(), path));
        WriteTransaction again(db);  // taken once, held once
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
        again.commit();
        tx.commit();
    }
    // The inner level is done; what it wrote is the outer level's until that ends.
    EXPECT_FALSE(otherCanWrite(server(), path));
    outer.commit();
    EXPECT_TRUE(otherCanWrite(server(), path));
    EXPECT_EQ(rows(path), QList<qint64>{1});

    {
        WriteTransaction alone(db);
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)");
        EXPECT_FALSE(otherCanWrite(server(), path));
    }  // rolled back by leaving the scope
    EXPECT_TRUE(otherCanWrite(server(), path));
    EXPECT_EQ(rows(path), QList<qint64>{1});
}

TEST_P(DbWorkspace, AWriterFindingTheLockHeldWaitsThenGetsLocked) {
    Database db = open(path);
    // The other program holds the lock for longer than this one waits.
    std::unique_ptr<kx::test::OdbcConnection> holder;
    sqlite3* raw = nullptr;
    if (server()) {
        detail::OdbcConnection::setLockWaitSeconds(1);
        holder = std::make_unique<kx::test::OdbcConnection>(path);
        holder->query("SELECT GET_LOCK(CONCAT('kx-write:', DATABASE()), 0)");
    } else {
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_EQ(errorOf([&] { WriteTransaction tx(db); }), 3260);
    EXPECT_EQ(Workspace::depth(), 0);  // the level it began is gone
    if (raw) {
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    holder.reset();  // the session's end frees its lock
    WriteTransaction tx(db);
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (3)");
    tx.commit();
    EXPECT_EQ(rows(path), QList<qint64>{3});
    if (server()) detail::OdbcConnection::setLockWaitSeconds(10);
}
