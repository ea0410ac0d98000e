// Two clients adding rows to one server table at the same time, as two
// workstations do: each gets keys of its own and reads back the rows it
// added, never the other's.

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/odbc_connect.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QSet>
#include <barrier>
#include <map>
#include <thread>

using namespace kx::platform;
using namespace kx::platform::db;

TEST(DbOdbcConcurrency, TwoClientsAddingRowsAtOnceGetDistinctKeys) {
    if (!kx::test::TestDatabases::serverAvailable())
        GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    kx::test::TestDatabases dbs(kx::test::Backend::MariaDB);
    const QString target =
        dbs.make("a", {"CREATE TABLE [Tapahtumat] ([ID] COUNTER PRIMARY KEY, [Asiakas] TEXT(10), "
                       "[Nro] LONG)"});
    // Handles on one connection text share one connection; each client names
    // the server with a text of its own, so each has a connection of its own.
    const QList<OdbcAttribute> attributes = parseOdbcConnectionText(target);
    QList<OdbcAttribute> reordered = attributes;
    std::reverse(reordered.begin(), reordered.end());
    const QString texts[2] = {target, joinOdbcAttributes(reordered)};

    constexpr int kRows = 150;
    std::barrier start(2);
    struct Client {
        std::map<qint64, int> keys;  // the key each added row got, with its number
        QString failure;
    } clients[2];
    const auto run = [&](int who) {
        Client& me = clients[who];
        try {
            Database db = Database::openServer(texts[who]);
            Recordset rs = db.openRecordset("Tapahtumat");
            start.arrive_and_wait();
            for (int i = 0; i < kRows; ++i) {
                rs.addNew();
                rs.setValue("Asiakas", Value(who == 0 ? "A" : "B"));
                rs.setValue("Nro", Value(i));
                rs.update();
                rs.setBookmark(rs.lastModified());
                me.keys[rs.value("ID").toInt()] = int(rs.value("Nro").toInt());
                // And a row by a statement between, as other routines of the program write.
                db.execute("INSERT INTO [Tapahtumat] ([Asiakas], [Nro]) VALUES (?, ?)",
                           {Value(who == 0 ? "A" : "B"), Value(kRows + i)});
            }
        } catch (const Error& e) {
            me.failure = e.text();
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_TRUE(clients[0].failure.isEmpty()) << clients[0].failure.toStdString();
    ASSERT_TRUE(clients[1].failure.isEmpty()) << clients[1].failure.toStdString();

    // Every row is there once, under a key of its own.
    kx::test::OdbcConnection check(target);
    const auto rows = check.query("SELECT ID, Asiakas, Nro FROM Tapahtumat ORDER BY ID");
    ASSERT_EQ(rows.size(), size_t(4 * kRows));
    QSet<qint64> seen;
    std::map<qint64, std::pair<QString, int>> byKey;
    for (const auto& row : rows) {
        const qint64 id = row[0]->toLongLong();
        EXPECT_FALSE(seen.contains(id)) << id;
        seen.insert(id);
        byKey[id] = {*row[1], row[2]->toInt()};
    }
    // Each client's added rows are its own: the key it was given is the
    // row it wrote, not a row of the other client.
    for (int who = 0; who < 2; ++who) {
        ASSERT_EQ(clients[who].keys.size(), size_t(kRows));
        for (const auto& [id, nro] : clients[who].keys) {
            EXPECT_EQ(byKey[id].first, who == 0 ? "A" : "B") << id;
            EXPECT_EQ(byKey[id].second, nro) << id;
        }
    }
}
