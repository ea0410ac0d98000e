// The key rules of the register window on both engines: the next key, the
// duplicate check, carrying a changed key into the referring tables in one
// transaction, and the delete checks with their placeholders bound.

#include "register_company.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "register/record_keys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kx;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::RecordsetType;
using kx::test::Engine;

namespace {

class RecordKeys : public ::testing::TestWithParam<Engine> {};

qint64 count(Database& db, const QString& sql) {
    auto rs = db.openRecordset(sql, RecordsetType::Snapshot);
    return rs.eof() ? 0 : rs.value(0).toInt();
}

}  // namespace

TEST_P(RecordKeys, TheNextKeyFollowsTheGreatestAndPassesTheLastShown) {
    KX_COMPANY_OR_SKIP(c, GetParam(), false);
    Database& db = c->db();
    db.execute("CREATE TABLE Koe (Nro LONG PRIMARY KEY, Koodi TEXT(10))");
    db.execute("CREATE TABLE KoeT (Koodi TEXT(10) PRIMARY KEY)");
    // An empty table starts at 1001.
    EXPECT_EQ(reg::nextKeyCandidate(db, "Koe", "Nro", 4, ""), "1001");
    for (int k = 1001; k <= 1005; ++k) db.execute("INSERT INTO Koe (Nro) VALUES (?)", {Value(k)});
    struct Case {
        const char* last;
        const char* expected;
    } cases[] = {{"1005", "1006"}, {"1003", "1006"}, {"1006", "1007"}, {"1010", "1011"},
                 {"5000", "1047"}};  // at most 41 raises
    for (const Case& k : cases) {
        SCOPED_TRACE(k.last);
        EXPECT_EQ(reg::nextKeyCandidate(db, "Koe", "Nro", 4, k.last), k.expected);
    }
    for (const char* key : {"B5", "B7", "A9"}) db.execute("INSERT INTO KoeT VALUES (?)", {Value(key)});
    EXPECT_EQ(reg::nextKeyCandidate(db, "KoeT", "Koodi", 10, "B7"), "B8");
    EXPECT_EQ(reg::nextKeyCandidate(db, "KoeT", "Koodi", 10, "b8"), "B9");
}

TEST_P(RecordKeys, AddingTakesTheKeyUnderTheWriteLockSoAnotherWorkstationWaits) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    platform::db::Transaction outer;  // this workstation's save still open
    EXPECT_EQ(reg::addRecordWithNextKey(db, "Asiakk", "Asiakasnum", 4, "1003"), "1004");
    // The other workstation, running the same rule, cannot take the lock
    // (and so cannot read the greatest key) until this one has committed.
    if (c->engine() == Engine::SQLite) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(c->path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
        outer.commit();
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT MAX(Asiakasnum) + 1 FROM Asiakk", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 1005);
        sqlite3_finalize(st);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    } else {
        kx::test::OdbcConnection other(c->connectText());
        const auto lock = [&] {
            return *other.query("SELECT GET_LOCK(CONCAT('kx-write:', DATABASE()), 0)")[0][0];
        };
        EXPECT_EQ(lock(), "0");
        outer.commit();
        EXPECT_EQ(lock(), "1");
        EXPECT_EQ(*other.query("SELECT MAX(Asiakasnum) + 1 FROM Asiakk")[0][0], "1005");
        other.query("SELECT RELEASE_LOCK(CONCAT('kx-write:', DATABASE()))");
    }
    // And two adds in a row give two keys.
    EXPECT_EQ(reg::addRecordWithNextKey(db, "Asiakk", "Asiakasnum", 4, ""), "1005");
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum >= 1004"), 2);
}

TEST_P(RecordKeys, TheDuplicateCheckSearchesByTheColumnsType) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    struct Case {
        const char* table;
        const char* column;
        int type;
        const char* text;
        bool taken;
    } cases[] = {
        {"Asiakk", "Asiakasnum", 4, "1001", true},
        {"Asiakk", "Asiakasnum", 4, "1009", false},
        {"Asiakk", "Asiakasnum", 4, "10x", true},  // no number: refused unsearched
        {"Asiakk", "Nimi", 10, "O'Brien Ky", true},
        {"Asiakk", "Nimi", 10, "x' OR '1'='1", false},
        {"Laskut", "Paivays", 8, "1.3.2025", true},
        {"Laskut", "Paivays", 8, "31.2.2025", true},  // no date
        {"Laskut", "Paivays", 8, "2.3.2025", false},
        {"Laskut", "Yht_mk", 5, "124", true},  // a currency column is not searched
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(reg::keyTakenOrUnsearchable(db, k.table, k.column, k.type, k.text), k.taken);
    }
}

TEST(CascadeLines, EveryBlankingOfTheFormTakesPart) {
    struct Case {
        const char* line;
        const char* table;  // nullptr: not of the form
    } cases[] = {
        {"SELECT customer_id FROM invoices WHERE customer_id = <customer_id>", "invoices"},
        {"SELECT transactionno FROM recurringtransactions WHERE transactionno=<transactionno>",
         "recurringtransactions"},
        {"  select  As_nro   from Laskut where As_nro =  '<Asiakasnum>' ", "Laskut"},
        {"SELECT x FROM WHERE x = <k>", nullptr},
        {"SELECT a FROM t WHERE b = <k>", nullptr},  // the column must be the one compared
        {"SELECT a FROM t, u WHERE a = <k>", nullptr},
        {"SELECT a FROM t WHERE a = <k> OR 1=1", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const auto parsed = reg::parseCascadeLine(k.line);
        ASSERT_EQ(parsed.has_value(), k.table != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->table, k.table);
        }
    }
}

TEST_P(RecordKeys, AChangedCustomerNumberReachesEveryReferringTableInOneTransaction) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    db.execute("INSERT INTO Laskutusrivit (Asiakasnum) VALUES (1001)");
    const QString lines =
        "SELECT As_nro FROM Laskut WHERE As_nro = <Asiakasnum>\r\n"
        "SELECT Asiakasnumero FROM Toimitusosoitteet WHERE Asiakasnumero = <Asiakasnum>\r\n"
        "SELECT Asiakasnum FROM Laskutusrivit WHERE Asiakasnum=<Asiakasnum>";
    {
        platform::db::Transaction tx;
        reg::cascadeKey(db, lines, Value(1001), Value(2001));
        db.execute("UPDATE Asiakk SET Asiakasnum = 2001 WHERE Asiakasnum = 1001");
        tx.commit();
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Laskut WHERE As_nro = 2001"), 2);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Toimitusosoitteet WHERE Asiakasnumero = 2001"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Laskutusrivit WHERE Asiakasnum = 2001"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1001"), 0);
}

TEST_P(RecordKeys, AFailureAtTheSecondTableLeavesEveryTableUnchanged) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    // The second table cannot take the new key: its column is unique and
    // already holds it.
    db.execute("CREATE TABLE Sopimukset (Asiakas LONG)");
    db.execute("CREATE UNIQUE INDEX Sopimukset_asiakas ON Sopimukset (Asiakas)");
    db.execute("INSERT INTO Sopimukset VALUES (1001)");
    db.execute("INSERT INTO Sopimukset VALUES (2001)");
    const QString lines =
        "SELECT As_nro FROM Laskut WHERE As_nro = <Asiakasnum>\r\n"
        "SELECT Asiakas FROM Sopimukset WHERE Asiakas = <Asiakasnum>";
    EXPECT_THROW(
        {
            platform::db::Transaction tx;
            reg::cascadeKey(db, lines, Value(1001), Value(2001));
            tx.commit();
        },
        platform::Error);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Laskut WHERE As_nro = 1001"), 2);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Laskut WHERE As_nro = 2001"), 0);
}

TEST_P(RecordKeys, ACheckLineNamingNoTableOrAnUnknownOneRefusesTheCascade) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    for (const char* bad : {"SELECT As_nro FROM WHERE As_nro = <Asiakasnum>",
                            "SELECT As_nro FROM Eiole WHERE As_nro = <Asiakasnum>",
                            "SELECT Eiole FROM Laskut WHERE Eiole = <Asiakasnum>"}) {
        SCOPED_TRACE(bad);
        const QString lines = QString("SELECT As_nro FROM Laskut WHERE As_nro = <Asiakasnum>\r\n") + bad;
        platform::db::Transaction tx;
        EXPECT_THROW(reg::cascadeKey(db, lines, Value(1001), Value(2001)), platform::Error);
        tx.rollback();
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM Laskut WHERE As_nro = 1001"), 2);
    }
    // Nothing to cascade is no failure.
    EXPECT_NO_THROW(reg::cascadeKey(db, "", Value(1001), Value(2001)));
}

TEST_P(RecordKeys, DeleteChecksBindTheRecordsValue) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    Database& db = c->db();
    const QString customerLines =
        "SELECT As_nro FROM Laskut WHERE As_nro = <Asiakasnum>\r\n"
        "SELECT Asiakasnumero FROM Toimitusosoitteet WHERE Asiakasnumero = <Asiakasnum>";
    const auto values = [](std::optional<Value> v) {
        return [v](const QString& column) -> std::optional<Value> {
            if (column.compare("Asiakasnum", Qt::CaseInsensitive) && column.compare("Nimi", Qt::CaseInsensitive))
                return std::nullopt;
            return v;
        };
    };
    using reg::DeleteCheck;
    EXPECT_EQ(reg::checkDelete(db, customerLines, "", values(Value(1001))), DeleteCheck::Refused);
    EXPECT_EQ(reg::checkDelete(db, customerLines, "", values(Value(1003))), DeleteCheck::Allowed);
    EXPECT_EQ(reg::checkDelete(db, customerLines, "", values(Value())), DeleteCheck::Failed);
    EXPECT_EQ(reg::checkDelete(db, "", "", values(Value(1001))), DeleteCheck::Allowed);
    // A quoted placeholder: the apostrophe of the value neither breaks the
    // query nor widens it.
    const QString byName = "SELECT Nimi FROM Asiakk WHERE Nimi = '<Nimi>'";
    EXPECT_EQ(reg::checkDelete(db, byName, "", values(Value("O'Brien Ky"))), DeleteCheck::Refused);
    EXPECT_EQ(reg::checkDelete(db, byName, "", values(Value("x' OR 'a'='a"))), DeleteCheck::Allowed);
    // A line without a placeholder, a column the record lacks, a bad query.
    EXPECT_EQ(reg::checkDelete(db, "SELECT As_nro FROM Laskut", "", values(Value(1))),
              DeleteCheck::Failed);
    EXPECT_EQ(reg::checkDelete(db, "SELECT As_nro FROM Laskut WHERE As_nro = <Eiole>", "",
                               values(Value(1))),
              DeleteCheck::Failed);
    EXPECT_EQ(reg::checkDelete(db, "SELECT As_nro FROM Eiole WHERE As_nro = <Asiakasnum>", "",
                               values(Value(1))),
              DeleteCheck::Failed);
    // The row table's line is skipped: the rows go with the invoice; its
    // payments still refuse.
    const QString invoiceLines =
        "SELECT Lasku_nro FROM Ajorivit WHERE Lasku_nro = <Laskunro>\r\n"
        "SELECT Lasku_nro FROM Maksut WHERE Lasku_nro = <Laskunro>";
    const auto invoice = [](int no) {
        return [no](const QString&) -> std::optional<Value> { return Value(no); };
    };
    EXPECT_EQ(reg::checkDelete(db, invoiceLines, "AJORIVIT", invoice(5001)), DeleteCheck::Allowed);
    EXPECT_EQ(reg::checkDelete(db, invoiceLines, "AJORIVIT", invoice(5002)), DeleteCheck::Refused);
    EXPECT_EQ(reg::checkDelete(db, invoiceLines, "", invoice(5001)), DeleteCheck::Refused);
    EXPECT_EQ(reg::deleteRefusedMessage(false),
              "Tietoa ei voi poistaa, koska siihen liittyy muita tietoja!");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordKeys, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return kx::test::engineName(info.param); });
