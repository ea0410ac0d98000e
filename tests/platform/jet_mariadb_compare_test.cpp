// The two dialects side by side: the same Jet expressions over the same rows,
// run on SQLite (with the Jet functions of installJetFunctions) and on the
// test MariaDB, must give the same texts. The expressions are the ones whose
// meaning the MariaDB dialect writes out itself: Format, DateDiff, DatePart,
// Val, Round, Like, InStr and the like. Skips without the test server.

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/sql_dialect.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <memory>

using kx::platform::db::Dialect;
using kx::platform::db::translateJet;

namespace {

// The rows: dates at month ends, a leap day, the turn of a year and with
// times; amounts with halves, negatives and zero; texts with Finnish letters.
const char* const kSetup[] = {
    "CREATE TABLE Arvot (Id LONG PRIMARY KEY, D DATETIME, E DATETIME, X DOUBLE, R CURRENCY, "
    "T TEXT(40), N TEXT(10))",
    "INSERT INTO Arvot (Id, D, E, X, R, T) VALUES (1, #1/31/2024#, #2/29/2024 13:05:09#, "
    "1234.5, 1234.5678, 'Äijälä')",
    "INSERT INTO Arvot (Id, D, E, X, R, T) VALUES (2, #12/31/2023 23:59:59#, #1/1/2024 00:00:01#, "
    "-2.5, -0.005, 'abc 12,5 kg')",
    "INSERT INTO Arvot (Id, D, E, X, R, T) VALUES (3, #2/29/2024 12:00:00#, #3/31/2025#, 2.675, "
    "0, ' 12 34.5e1x')",
    "INSERT INTO Arvot (Id, D, E, X, R, T) VALUES (4, #1/1/2021#, #1/3/2021#, 0.5, 0.125, "
    "'Åke Öhman')",
    "INSERT INTO Arvot (Id, D, E, X, R, T) VALUES (5, #6/15/2024 08:30:00#, #6/15/2024 "
    "08:29:00#, 0, -1234.5, 'ZZ top')",
};

// Expressions whose result is a text or a whole number in both engines.
const char* const kExpressions[] = {
    // Format of dates, with the locale's names.
    "FORMAT(D, 'dd.mm.yyyy')",
    "FORMAT(E, 'd.m.yyyy h:nn:ss')",
    "FORMAT(D, 'mmmm yyyy')",
    "FORMAT(D, 'mmm-yy')",
    "FORMAT(D, 'dddd d.m.')",
    "FORMAT(D, 'ddd')",
    "FORMAT(E, 'General Date')",
    "FORMAT(E, 'Short Date')",
    "FORMAT(E, 'Long Date')",
    "FORMAT(E, 'Long Time')",
    "FORMAT(E, 'Short Time')",
    "FORMAT(E, 'hh:nn AM/PM')",
    "FORMAT(D, 'yyyymmdd')",
    "FORMAT(D, 'q')",
    // Format of numbers.
    "FORMAT(X, '0.00')",
    "FORMAT(R, '0.00')",
    "FORMAT(X, '#,##0.00')",
    "FORMAT(R, '#,##0.00')",
    "FORMAT(X, '0.0#')",
    "FORMAT(X, '#.##')",
    "FORMAT(X, '000')",
    "FORMAT(X, '0%')",
    "FORMAT(R, '0.0%')",
    "FORMAT(X, 'Fixed')",
    "FORMAT(R, 'Standard')",
    "FORMAT(R, 'Currency')",
    "FORMAT(X, '0.00;(0.00);\"nolla\"')",
    "FORMAT(X, '\"EUR \"0.00')",
    "FORMAT(X, 'Yes/No')",
    // Format of texts.
    "FORMAT(T, '>')",
    "FORMAT(T, '<')",
    "FORMAT(T, '@@@@@@@@')",
    "FORMAT(T, '@@-@@')",
    // Dates: counts of boundaries crossed, parts, week days.
    "DATEDIFF('d', D, E)",
    "DATEDIFF('y', D, E)",
    "DATEDIFF('m', D, E)",
    "DATEDIFF('yyyy', D, E)",
    "DATEDIFF('q', D, E)",
    "DATEDIFF('w', D, E)",
    "DATEDIFF('ww', D, E)",
    "DATEDIFF('ww', D, E, 2)",
    "DATEDIFF('h', D, E)",
    "DATEDIFF('n', D, E)",
    "DATEDIFF('s', D, E)",
    "DATEDIFF('d', E, D)",
    "DATEPART('ww', D)",
    "DATEPART('ww', E, 2)",
    "DATEPART('ww', D, 2, 2)",
    "DATEPART('ww', E, 1, 3)",
    "DATEPART('ww', E, 2, 3)",
    "DATEPART('w', D, 2)",
    "DATEPART('y', E)",
    "DATEPART('q', E)",
    "DATEPART('h', E)",
    "WEEKDAY(D)",
    "WEEKDAY(E, 2)",
    "WEEKDAY(E, 7)",
    "DAY(E)",
    "MONTH(E)",
    "YEAR(E)",
    "HOUR(D)",
    "MINUTE(E)",
    "SECOND(E)",
    "FORMAT(DATEADD('m', 1, D), 'yyyy-mm-dd hh:nn:ss')",
    "FORMAT(DATEADD('yyyy', -1, E), 'yyyy-mm-dd hh:nn:ss')",
    "FORMAT(DATEADD('q', 1, D), 'yyyy-mm-dd')",
    "FORMAT(DATEADD('ww', 2, D), 'yyyy-mm-dd')",
    "FORMAT(DATEADD('h', 25, E), 'yyyy-mm-dd hh:nn:ss')",
    "FORMAT(DATESERIAL(YEAR(D), MONTH(D) + 1, 0), 'yyyy-mm-dd')",
    "FORMAT(DATESERIAL(YEAR(D), 14, 1), 'yyyy-mm-dd')",
    "FORMAT(DATEVALUE(E), 'yyyy-mm-dd hh:nn:ss')",
    // Date arithmetic with literals.
    "FORMAT(#1/31/2024# + 30, 'yyyy-mm-dd')",
    "FORMAT(#1/31/2024# - 1.5, 'yyyy-mm-dd hh:nn:ss')",
    "E - #1/1/2024#",
    "#6/15/2024# - D",
    // Numbers.
    "VAL(T)",
    "ROUND(X, 2)",
    "ROUND(R, 2)",
    "ROUND(X)",
    "CLNG(X)",
    "CINT(R * 2)",
    "INT(X)",
    "FIX(X)",
    "SGN(R)",
    "X \\ 2",
    "X Mod 3",
    "FORMAT(X / 4, '0.000')",
    "FORMAT(R / 3, '0.0000')",
    // Texts.
    "IIF(T Like '*ä*', 'on', 'ei')",
    "IIF(T Like '[a-c]*', 'on', 'ei')",
    "IIF(T Like '*#*', 'on', 'ei')",
    "IIF(T Like '?b?*', 'on', 'ei')",
    "IIF(T Like '[!å-ö]*', 'on', 'ei')",
    "IIF(T Like 'ÄIJ*', 'on', 'ei')",
    "INSTR(T, 'Ä')",
    "INSTR(1, T, 'ä', 0)",
    "INSTR(3, T, 'a')",
    "UCASE(T)",
    "LCASE(T)",
    "LEN(T)",
    "MID(T, 2, 3)",
    "LEFT(T, 2) & RIGHT(T, 2)",
    "TRIM(' ' & T & ' ')",
    "T & N & '!'",
    "'(' + T + ')'",
    "NZ(N, 'tyhjä')",
    "STRCOMP(T, 'abc')",
    "STRCOMP(T, 'ABC 12,5 KG', 0)",
    "ASC(T)",
    "CHR(228) & CHR(128)",
    "STRING(3, T)",
    "ISNULL(N)",
    "ISNUMERIC(T)",
    "IIF(X > 0, 'plus', IIF(X < 0, 'miinus', 'nolla'))",
};

std::vector<QString> sqliteColumn(sqlite3* db, const QString& sql) {
    std::vector<QString> out;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "SQLite: " << sqlite3_errmsg(db) << "\n" << text.constData();
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            out.push_back(QStringLiteral("NULL"));
        } else {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.push_back(QString::fromUtf8(t, sqlite3_column_bytes(stmt, 0)));
        }
    }
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << "SQLite: " << sqlite3_errmsg(db) << "\n" << text.constData();
    sqlite3_finalize(stmt);
    return out;
}

// Whether two results agree. Numbers are compared as numbers: SQLite writes
// a REAL 3 as "3.0" and MariaDB a DECIMAL(x,2) 0.5 as "0.50", and days
// between two times are counted through day serials on the file databases
// but through seconds on the server, so they agree to a small part of a
// second.
bool agree(const std::vector<QString>& a, const std::vector<QString>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        bool okA = false, okB = false;
        const double x = a[i].toDouble(&okA), y = b[i].toDouble(&okB);
        if (!okA || !okB || std::fabs(x - y) > 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)}))
            return false;
    }
    return true;
}

class FinnishLocale {
  public:
    FinnishLocale() : saved_(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    }
    ~FinnishLocale() { QLocale::setDefault(saved_); }

  private:
    QLocale saved_;
};

}  // namespace

TEST(JetDialectsCompare, GiveTheSameResultsOnSqliteAndMariadb) {
    if (!kx::test::testServerConnectionText())
        GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    FinnishLocale finnish;
    kx::test::ScratchDatabase server(kx::platform::db::mariadbSessionStatements());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> lite(raw, sqlite3_close);
    kx::platform::db::installJetFunctions(lite.get());
    for (const char* s : kSetup) {
        const QString jet = QString::fromUtf8(s);
        server.connection().execute(translateJet(jet, Dialect::MariaDB));
        const QByteArray text = translateJet(jet, Dialect::SQLite).toUtf8();
        ASSERT_EQ(sqlite3_exec(lite.get(), text.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(lite.get());
    }
    for (const char* e : kExpressions) {
        const QString jet =
            QStringLiteral("SELECT %1 FROM Arvot ORDER BY Id").arg(QString::fromUtf8(e));
        std::vector<QString> onServer;
        try {
            for (const auto& row : server.connection().query(translateJet(jet, Dialect::MariaDB)))
                onServer.push_back(row.front() ? *row.front() : QStringLiteral("NULL"));
        } catch (const std::exception& x) {
            ADD_FAILURE() << e << ": " << x.what();
            continue;
        }
        const std::vector<QString> onFile =
            sqliteColumn(lite.get(), translateJet(jet, Dialect::SQLite));
        EXPECT_TRUE(agree(onServer, onFile))
            << e << "\n  MariaDB: " << ::testing::PrintToString(onServer)
            << "\n  SQLite:  " << ::testing::PrintToString(onFile) << "\n  as "
            << translateJet(jet, Dialect::MariaDB).toStdString();
    }
}
