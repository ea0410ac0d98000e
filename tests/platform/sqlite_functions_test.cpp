// Translated Jet statements run on a real SQLite connection with the Jet
// functions installed: a fixture database built here with the raw C API.

#include "platform/db/jet_format.h"
#include "platform/db/jet_text.h"
#include "platform/db/sql_dialect.h"
#include "platform/error.h"
#include "platform/money.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QStringList>
#include <ostream>

#include <sqlite3.h>
#include <random>

using kx::platform::Error;
using kx::platform::Money;
using kx::platform::db::Dialect;
using kx::platform::db::installJetFunctions;
using kx::platform::db::translateJet;

namespace {

// An in-memory database; rows come back as texts joined by "|", Null as "NULL".
class Fixture {
  public:
    explicit Fixture(bool withJetFunctions = true) {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("open");
        if (withJetFunctions) installJetFunctions(db_);
    }
    ~Fixture() { sqlite3_close(db_); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    sqlite3* db() const { return db_; }

    void exec(const QString& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string m = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(m + " in " + sql.toStdString());
        }
    }

    // Runs SQLite text; an error comes back as "error: <message>".
    QStringList rows(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    cells << QStringLiteral("NULL");
                } else {
                    cells << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
            }
            out << cells.join(u'|');
        }
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return out;
    }

    QStringList jet(const QString& jetSql) { return rows(translateJet(jetSql, Dialect::SQLite)); }

  private:
    sqlite3* db_ = nullptr;
};

// The company tables with the declared types the schema gives them, and a few rows.
void buildCompany(Fixture& f) {
    f.exec(QString::fromUtf8(
        "CREATE TABLE \"Asiakk\" (\"Asiakasnum\" INTEGER PRIMARY KEY, \"Nimi\" VARCHAR(50) COLLATE "
        "JETTEXT,"
        " \"Kaupunki\" VARCHAR(30) COLLATE JETTEXT);"
        "CREATE TABLE \"Laskut\" (\"Laskunro\" INTEGER PRIMARY KEY, \"As_Nro\" INTEGER, "
        "\"Paivays\" DATETIME,"
        " \"Yht_mk\" CURRENCY, \"Maksettu\" BOOLEAN, \"Laskun tila\" VARCHAR(20) COLLATE JETTEXT,"
        " \"Lisatieto\" LONGTEXT COLLATE JETTEXT);"
        "CREATE TABLE \"Päiväkirja\" (\"Vienti nro\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Tili\" "
        "VARCHAR(10) COLLATE JETTEXT,"
        " \"Päiväys\" DATETIME, \"Vienti mk\" CURRENCY, \"Tosite\" INTEGER);"
        "INSERT INTO \"Asiakk\" VALUES (1, 'Äijälä Oy', 'Oulu'), (2, 'aalto ky', 'Espoo'),"
        " (3, 'Öljy-Ässä', 'Åbo'), (4, 'Zeta Ab', NULL);"
        "INSERT INTO \"Laskut\" VALUES (101, 1, '2024-01-15', 100.10, -1, 'Avoin', NULL),"
        " (102, 1, '2024-02-20', 200.20, 0, 'Maksettu', 'x'), (103, 2, '2024-02-29', 50.05, 0, "
        "'avoin', NULL),"
        " (104, 3, '2023-12-31', 10.00, -1, 'Maksettu', NULL), (105, 99, '2024-03-01 13:05:00', "
        "0.30, 0, NULL, NULL);"
        "INSERT INTO \"Päiväkirja\" (\"Tili\", \"Päiväys\", \"Vienti mk\", \"Tosite\") VALUES"
        " ('1910', '2024-01-02', 0.10, 1), ('3000', '2024-01-02', -0.10, 1), ('1910', "
        "'2024-01-31', 0.20, 2),"
        " ('3000', '2024-02-01', -0.20, 2), ('1910', '2024-02-15', 0.70, 3);"));
}

struct Query {
    const char* construct;
    const char* jet;
    const char* rows;  // rows joined by "\n"
};

const Query kQueries[] = {
    {"date range",
     "SELECT Laskunro FROM Laskut WHERE Paivays >= #02/01/2024# AND Paivays <= #02/29/2024# ORDER "
     "BY Laskunro",
     "102\n103"},
    {"date with time", "SELECT Laskunro FROM Laskut WHERE Paivays = #03/01/2024 13:05:00#", "105"},
    {"a date with a time is after its day",
     "SELECT Laskunro FROM Laskut WHERE Paivays > #3/1/2024#", "105"},
    {"Like '*' takes every text",
     "SELECT Asiakasnum FROM Asiakk WHERE Kaupunki Like '*' ORDER BY Asiakasnum", "1\n2\n3"},
    {"Like ignores case, ä is not a", "SELECT Nimi FROM Asiakk WHERE Nimi Like 'ä*'", "Äijälä Oy"},
    {"Like a* leaves out ä", "SELECT Nimi FROM Asiakk WHERE Nimi Like 'A*'", "aalto ky"},
    {"Like with ? and #", "SELECT Laskunro FROM Laskut WHERE CSTR(Laskunro) Like '1#5'", "105"},
    {"Like with a list",
     "SELECT Laskunro FROM Laskut WHERE CSTR(Laskunro) Like '10[1-3]' ORDER BY Laskunro",
     "101\n102\n103"},
    {"Like with a date", "SELECT Laskunro FROM Laskut WHERE Paivays Like #2/29/2024#", "103"},
    {"MONTH and YEAR",
     "SELECT MONTH(Paivays) AS Kk, COUNT(Laskunro) AS Lkm FROM Laskut WHERE YEAR(Paivays) = 2024 "
     "GROUP BY MONTH(Paivays) ORDER BY MONTH(Paivays)",
     "1|1\n2|2\n3|1"},
    {"UNION",
     "SELECT Nimi FROM Asiakk WHERE Asiakasnum = 1 UNION SELECT [Laskun tila] FROM Laskut WHERE "
     "Laskunro = 101 ORDER BY Nimi",
     "Avoin\nÄijälä Oy"},
    {"bracketed Finnish names", "SELECT COUNT(*) FROM Laskut WHERE [Laskun tila] = 'AVOIN'", "2"},
    {"bracketed Finnish names with a sum",
     "SELECT SUM([Vienti mk]) FROM [Päiväkirja] WHERE [Päiväys] < #2/1/2024# AND Tili = '1910'",
     "0.3"},
    {"TOP", "SELECT TOP 2 Laskunro FROM Laskut ORDER BY Yht_mk DESC", "102\n101"},
    {"GROUP BY with SUM",
     "SELECT As_Nro, SUM(Yht_mk) AS Yht FROM Laskut GROUP BY As_Nro ORDER BY As_Nro",
     "1|300.3\n2|50.05\n3|10\n99|0.3"},
    {"HAVING with SUM", "SELECT Tili FROM Päiväkirja GROUP BY Tili HAVING SUM([Vienti mk]) <> 0",
     "1910\n3000"},
    {"sums that cancel are zero", "SELECT SUM([Vienti mk]) FROM Päiväkirja WHERE Tosite <= 2",
     "0.0"},
    {"LEFT JOIN",
     "SELECT Laskut.Laskunro, Asiakk.Nimi FROM Laskut LEFT JOIN Asiakk ON Laskut.As_Nro = "
     "Asiakk.Asiakasnum WHERE Laskut.Laskunro >= 104 ORDER BY Laskut.Laskunro",
     "104|Öljy-Ässä\n105|NULL"},
    {"INNER JOIN in parentheses",
     "SELECT COUNT(*) FROM (Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum) WHERE "
     "Asiakk.Kaupunki = 'oulu'",
     "2"},
    {"IIF and NZ",
     "SELECT Laskunro, IIF(Maksettu = True, 'kyllä', 'ei') AS M, NZ(Lisatieto, '-') AS L FROM "
     "Laskut WHERE Laskunro <= 102 ORDER BY Laskunro",
     "101|kyllä|-\n102|ei|x"},
    {"True", "SELECT COUNT(*) FROM Laskut WHERE Maksettu = True", "2"},
    {"False", "SELECT COUNT(*) FROM Laskut WHERE Maksettu = False", "3"},
    {"Not on a yes/no field", "SELECT COUNT(*) FROM Laskut WHERE Not Maksettu", "3"},
    {"Finnish order", "SELECT Nimi FROM Asiakk ORDER BY Nimi",
     "aalto ky\nZeta Ab\nÄijälä Oy\nÖljy-Ässä"},
    {"equality ignores case", "SELECT Asiakasnum FROM Asiakk WHERE Nimi = 'ÄIJÄLÄ OY'", "1"},
    {"å folds with Å", "SELECT Asiakasnum FROM Asiakk WHERE Kaupunki = 'åbo'", "3"},
    {"a function's text compares without case",
     "SELECT Asiakasnum FROM Asiakk WHERE TRIM(Nimi) = 'ZETA AB'", "4"},
    {"IN ignores case",
     "SELECT Laskunro FROM Laskut WHERE [Laskun tila] IN ('AVOIN') ORDER BY Laskunro", "101\n103"},
    {"a numeric text against a number column", "SELECT COUNT(*) FROM Laskut WHERE Laskunro = '101'",
     "1"},
    {"& with Null", "SELECT Nimi & ' / ' & Kaupunki FROM Asiakk WHERE Asiakasnum = 4",
     "Zeta Ab / "},
    {"NOT IN subquery",
     "SELECT Laskunro FROM Laskut WHERE As_Nro NOT IN (SELECT Asiakasnum FROM Asiakk)", "105"},
    {"DateDiff", "SELECT DATEDIFF('d', #1/1/2024#, Paivays) FROM Laskut WHERE Laskunro = 103",
     "59"},
    {"Format of a stored date",
     "SELECT FORMAT(Paivays, 'dd.mm.yyyy') FROM Laskut WHERE Laskunro = 103", "29.02.2024"},
    {"text functions on Finnish letters",
     "SELECT UCASE(Nimi), LEFT(Nimi, 3), RIGHT(Nimi, 2), MID(Nimi, 2, 3), LEN(Nimi), INSTR(Nimi, "
     "'OY') FROM Asiakk WHERE Asiakasnum = 1",
     "ÄIJÄLÄ OY|Äij|Oy|ijä|9|8"},
    {"DISTINCT folds case",
     "SELECT COUNT(*) FROM (SELECT DISTINCT [Laskun tila] FROM Laskut WHERE [Laskun tila] IS NOT "
     "NULL)",
     "2"},
    {"FIRST and LAST",
     "SELECT FIRST(Laskunro), LAST(Laskunro) FROM (SELECT Laskunro FROM Laskut ORDER BY Laskunro)",
     "101|105"},
    {"SUM of no rows is Null", "SELECT SUM(Yht_mk) FROM Laskut WHERE Laskunro = 0", "NULL"},
};

QString joinedRows(const QStringList& rows) { return rows.join(u'\n'); }

}  // namespace

TEST(JetStatements, RunOnTheFixtureDatabase) {
    Fixture f;
    buildCompany(f);
    for (const Query& q : kQueries) {
        QStringList got;
        try {
            got = f.jet(QString::fromUtf8(q.jet));
        } catch (const Error& e) {
            ADD_FAILURE() << q.construct << ": " << e.what();
            continue;
        }
        EXPECT_EQ(joinedRows(got), QString::fromUtf8(q.rows))
            << q.construct << "\n  " << q.jet << "\n  "
            << translateJet(QString::fromUtf8(q.jet), Dialect::SQLite).toStdString();
    }
}

TEST(JetStatements, ChangeRowsAndTablesThroughTheTranslator) {
    Fixture f;
    buildCompany(f);
    auto run = [&f](const char* jet) {
        f.exec(translateJet(QString::fromUtf8(jet), Dialect::SQLite));
    };
    run("UPDATE Laskut SET [Laskun tila] = 'Mitätöity' WHERE Laskunro = 105");
    EXPECT_EQ(
        joinedRows(f.jet(QStringLiteral("SELECT [Laskun tila] FROM Laskut WHERE Laskunro = 105"))),
        QString::fromUtf8("Mitätöity"));
    run("UPDATE Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum SET Laskut.Lisatieto "
        "= Asiakk.Kaupunki WHERE Asiakk.Asiakasnum = 3");
    EXPECT_EQ(
        joinedRows(f.jet(QStringLiteral("SELECT Lisatieto FROM Laskut WHERE Laskunro = 104"))),
        QStringLiteral("Åbo"));
    run("DELETE Laskut.* FROM Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum WHERE "
        "Asiakk.Nimi = 'AALTO KY'");
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT COUNT(*) FROM Laskut"))),
              QStringLiteral("4"));
    run("SELECT Laskunro, Yht_mk INTO Arkisto FROM Laskut WHERE Maksettu = True");
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT SUM(Yht_mk) FROM Arkisto"))),
              QStringLiteral("110.1"));
    run("INSERT INTO Asiakk (Asiakasnum, Nimi) SELECT Laskunro, 'Uusi ' & Laskunro FROM Laskut "
        "WHERE Laskunro = 101");
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT Nimi FROM Asiakk WHERE Asiakasnum = 101"))),
              QStringLiteral("Uusi 101"));
    run("DELETE * FROM Arkisto");
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT COUNT(*) FROM Arkisto"))),
              QStringLiteral("0"));
}

TEST(JetStatements, DdlGivesTheDeclaredTypesOfTheContract) {
    Fixture f;
    auto run = [&f](const char* jet) {
        f.exec(translateJet(QString::fromUtf8(jet), Dialect::SQLite));
    };
    run("CREATE TABLE [Laskut] ([Id] COUNTER, [Laskunumero] LONG NOT NULL, [Nimi] TEXT(50), "
        "[Kuvaus] MEMO, "
        "[Summa] CURRENCY, [Paivays] DATETIME, [Maksettu] YESNO DEFAULT False, [Kurssi] DOUBLE, "
        "[Ale] SINGLE, "
        "[Tyyppi] BYTE, [Rivi] SHORT, [Liite] LONGBINARY, CONSTRAINT [PrimaryKey] PRIMARY KEY "
        "([Id]))");
    run("CREATE UNIQUE INDEX Laskunumero ON Laskut (Laskunumero)");
    run("ALTER TABLE Laskut ADD COLUMN [Laskun tila] TEXT(20)");
    QStringList types =
        f.rows(QStringLiteral("SELECT name, type, pk FROM pragma_table_xinfo('Laskut')"));
    EXPECT_EQ(
        types.join(u'\n'),
        QStringLiteral(
            "Id|INTEGER|1\nLaskunumero|INTEGER|0\nNimi|VARCHAR(50)|0\nKuvaus|LONGTEXT|0\nSumma|"
            "CURRENCY|0\n"
            "Paivays|DATETIME|0\nMaksettu|BOOLEAN|0\nKurssi|DOUBLE|0\nAle|SINGLE|0\nTyyppi|BYTE|0\n"
            "Rivi|SMALLINT|0\nLiite|LONGBINARY|0\nLaskun tila|VARCHAR(20)|0"));
    run("INSERT INTO Laskut (Laskunumero, Nimi, [Laskun tila]) VALUES (1, 'äiti', 'Avoin')");
    run("INSERT INTO Laskut (Laskunumero, Nimi) VALUES (2, 'ÄITI')");
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT Id, Maksettu FROM Laskut ORDER BY Id"))),
              QStringLiteral("1|0\n2|0"));
    // The declared collation makes the column itself compare without case.
    EXPECT_EQ(joinedRows(f.rows(
                  QStringLiteral("SELECT COUNT(*) FROM \"Laskut\" WHERE \"Nimi\" = 'ÄiTi'"))),
              QStringLiteral("2"));
    EXPECT_NE(
        sqlite3_exec(f.db(),
                     translateJet(QStringLiteral("INSERT INTO Laskut (Laskunumero) VALUES (1)"),
                                  Dialect::SQLite)
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr),
        SQLITE_OK);  // the unique index holds
    run("ALTER TABLE Laskut ALTER COLUMN [Laskun tila] TEXT(40)");
    EXPECT_EQ(joinedRows(f.rows(QStringLiteral(
                  "SELECT type FROM pragma_table_xinfo('Laskut') WHERE name = 'Laskun tila'"))),
              QStringLiteral("VARCHAR(40)"));
    EXPECT_EQ(
        joinedRows(f.jet(QStringLiteral("SELECT [Laskun tila] FROM Laskut WHERE Laskunumero = 1"))),
        QStringLiteral("Avoin"));
    run("ALTER TABLE Laskut DROP COLUMN Ale");
    run("DROP INDEX Laskunumero ON Laskut");
    run("DROP TABLE Laskut");
    EXPECT_EQ(joinedRows(f.rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"))),
              QStringLiteral("1"));  // sqlite_sequence
}

// Amounts are never added in double: the SQL sum over a CURRENCY column of
// REAL values must be the exact Money sum, to the last bit of the result.
TEST(JetAggregates, SumOfManyAmountsIsExact) {
    Fixture f;
    f.exec(QStringLiteral("CREATE TABLE \"Rahat\" (\"Summa\" CURRENCY)"));
    std::mt19937_64 random(20240131);
    std::uniform_int_distribution<std::int64_t> cents(-10'000'000, 10'000'000);  // ±100,000.00
    Money exact;
    double naive = 0;
    f.exec(QStringLiteral("BEGIN"));
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(f.db(), "INSERT INTO \"Rahat\" VALUES (?)", -1, &insert, nullptr),
              SQLITE_OK);
    for (int i = 0; i < 100'000; ++i) {
        std::int64_t c = cents(random);
        double amount = double(c) / 100.0;
        exact += Money::fromCents(c);
        naive += amount;
        sqlite3_bind_double(insert, 1, amount);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    f.exec(QStringLiteral("COMMIT"));

    auto sumOf = [&f](const char* jet) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = translateJet(QString::fromUtf8(jet), Dialect::SQLite).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(f.db(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        double v = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    const double sum = sumOf("SELECT SUM(Summa) FROM Rahat");
    EXPECT_EQ(Money::fromReal(sum), exact);
    EXPECT_EQ(sum, exact.toDouble());
    // Adding the same doubles one by one does not give that result, so the
    // comparison above would catch a sum taken in floating point.
    EXPECT_NE(naive, exact.toDouble());
    sqlite3_stmt* total = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(f.db(), "SELECT TOTAL(\"Summa\") FROM \"Rahat\"", -1, &total, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(total), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_double(total, 0), exact.toDouble());
    sqlite3_finalize(total);
}

TEST(JetAggregates, SumAndTotalFollowSqlitesTypesAndStopAtOverflow) {
    Fixture f;
    f.exec(QStringLiteral("CREATE TABLE t (i INTEGER, r CURRENCY, s VARCHAR(10))"));
    f.exec(
        QStringLiteral("INSERT INTO t VALUES (1, 0.1, '0.1'), (2, 0.2, '0,2'), (3, NULL, NULL)"));
    EXPECT_EQ(
        f.rows(QStringLiteral("SELECT SUM(i), typeof(SUM(i)), TOTAL(i), typeof(TOTAL(i)) FROM t")),
        QStringList{QStringLiteral("6|integer|6.0|real")});
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SUM(r) = 0.3, SUM(s) = 0.3 FROM t")),
              QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SUM(i), TOTAL(i) FROM t WHERE i > 5")),
              QStringList{QStringLiteral("NULL|0.0")});
    EXPECT_EQ(
        f.rows(QStringLiteral(
            "SELECT SUM(r) OVER (ORDER BY i ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t")),
        (QStringList{QStringLiteral("0.1"), QStringLiteral("0.3"), QStringLiteral("0.2")}));

    f.exec(QStringLiteral(
        "INSERT INTO t (i, r, s) VALUES (9223372036854775807, 500000000000000.5, 'abc')"));
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SUM(i) FROM t")),
              QStringList{QStringLiteral("error: Overflow in sum")});
    f.exec(QStringLiteral("INSERT INTO t (r) VALUES (500000000000000.5)"));
    EXPECT_TRUE(f.rows(QStringLiteral("SELECT SUM(r) FROM t"))
                    .value(0)
                    .startsWith(QStringLiteral("error: Overflow")));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SUM(s) FROM t")),
              QStringList{QStringLiteral("error: Data type mismatch in function Sum: 'abc'")});
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
}

TEST(JetText, CollationFoldsCaseAndOrdersFinnishLetters) {
    using kx::platform::db::jet::compareText;
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"äiti", "ÄITI", 0}, {"Åke", "åKE", 0},
        {"Ab", "aB", 0},     {"a", "z", -1},
        {"z", "å", -1},      {"å", "ä", -1},
        {"ä", "ö", -1},      {"Z", "ä", -1},
        {"ö", "[", -1},      {"e", "é", -1},
        {"é", "f", -1},      {"É", "é", 0},
        {"abc", "ABD", -1},  {"ab", "abc", -1},
        {"10", "9", -1},     {"2024-01-31", "2024-01-31 00:00:01", -1},
        {"", "a", -1},       {"y", "ü", -1},
        {"ü", "z", -1},
        // A shared prefix with letters beyond ASCII weighs as it does alone.
        {"Mäki", "MÄKI", 0}, {"Tekijä 0001", "Tekijä 0002", -1},
        {"Mäki", "Mäkinen", -1}, {"Mäkí", "Mäki", 1},
        {"Mäkö", "Mäkä", 1},  {"Lööf", "Löög", -1},
        {"Ääkkö", "Ääkkö", 0}, {"Tekijä", "Tekijä 1", -1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        int r = compareText(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        int back = compareText(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
    Fixture f;
    EXPECT_EQ(f.rows(QString::fromUtf8(
                  "SELECT 'äiti' = 'ÄITI' COLLATE JETTEXT, 'ö' > 'å' COLLATE JETTEXT")),
              QStringList{QStringLiteral("1|1")});
}

TEST(JetText, LikeFollowsJetWildcardsIgnoringCase) {
    using kx::platform::db::jet::LikePattern;
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"Äiti", "ä*", true},
        {"aiti", "ä*", false},
        {"Öljy", "?ljy", true},
        {"a1b", "a#b", true},
        {"axb", "a#b", false},
        {"a1b", "a?c", false},
        {"Kalle", "[a-k]*", true},
        {"Örkki", "[a-z]*", false},
        {"Örkki", "[!a-z]*", true},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"", "*", true},
        {"", "?", false},
        {"MSG001.pdf", "MSG*", true},
        {"msg001", "MSG*", true},
        {"ÅBO", "å*", true},
        {"Oulu", "*u", true},
        {"Ouluu", "*lu", false},
        {"abcabcabd", "*abd", true},
        {"a-b", "a[-]b", true},
        {"x", "[xyz]", true},
    };
    for (const Case& c : cases) {
        auto p = LikePattern::compile(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(p.has_value()) << c.pattern;
        EXPECT_EQ(p->matches(QString::fromUtf8(c.text)), c.match)
            << c.text << " Like " << c.pattern;
    }
    EXPECT_FALSE(LikePattern::compile(u"[abc").has_value());
    Fixture f;
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT jet_like('abc', '[abc')")),
              QStringList{QStringLiteral("error: Invalid Like pattern '[abc'")});
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT jet_like(NULL, 'a'), jet_like('ÄÖ', 'äö')")),
              QStringList{QStringLiteral("NULL|-1")});
}

TEST(JetFunctions, GiveJetsResults) {
    QLocale::setDefault(QLocale::c());
    struct Case {
        const char* jet;  // an expression
        const char* result;
    };
    const Case cases[] = {
        {"MONTH(#2/29/2024#)", "2"},
        {"YEAR('2024-02-29 10:00:00')", "2024"},
        {"DAY(#2/29/2024#)", "29"},
        {"HOUR(#1/1/2024 13:05:09#) & MINUTE(#1/1/2024 13:05:09#) & SECOND(#1/1/2024 13:05:09#)",
         "1359"},
        {"WEEKDAY(#1/7/2024#)", "1"},
        {"WEEKDAY(#1/8/2024#, 2)", "1"},
        {"DATESERIAL(2024, 13, 1)", "2025-01-01"},
        {"DATESERIAL(2024, 3, 0)", "2024-02-29"},
        {"DATEADD('m', 1, #1/31/2024#)", "2024-02-29"},
        {"DATEADD('yyyy', 1, #2/29/2024#)", "2025-02-28"},
        {"DATEADD('d', -1, #3/1/2024#)", "2024-02-29"},
        {"DATEADD('h', 25, #1/1/2024#)", "2024-01-02 01:00:00"},
        {"DATEDIFF('d', #1/1/2024#, #3/1/2024#)", "60"},
        {"DATEDIFF('m', #1/31/2024#, #2/1/2024#)", "1"},
        {"DATEDIFF('yyyy', #12/31/2023#, #1/1/2024#)", "1"},
        {"DATEDIFF('ww', #1/6/2024#, #1/7/2024#)", "1"},
        {"DATEPART('ww', #12/31/2024#, 2, 2)", "1"},
        {"DATEPART('ww', #1/1/2021#, 2, 2)", "53"},
        {"DATEPART('q', #8/15/2024#)", "3"},
        {"DATEVALUE('31.1.2024 10:00')", "2024-01-31"},
        {"CDATE('2024-01-31T13:05')", "2024-01-31 13:05:00"},
        {"CDATE(45322.5)", "2024-01-31 12:00:00"},
        {"FORMAT(#1/5/2024#, 'yyyymmdd')", "20240105"},
        {"FORMAT(#1/5/2024 13:05:09#, 'hh:nn:ss')", "13:05:09"},
        {"FORMAT(#1/5/2024 13:05:09#, 'h:mm AM/PM')", "1:05 PM"},
        {"FORMAT(#1/5/2024#, 'mm.dd.yyyy')", "01.05.2024"},
        {"FORMAT(#1/5/2024#, 'd.m.yy')", "5.1.24"},
        {"FORMAT(1234.5, '0.00')", "1234.50"},
        {"FORMAT(1234.5, '#,##0.00')", "1,234.50"},
        {"FORMAT(0.125, '0.00')", "0.13"},
        {"FORMAT(-3, '0')", "-3"},
        {"FORMAT(42, '00000')", "00042"},
        {"FORMAT(0.5, '0%')", "50%"},
        {"FORMAT(5, '#,##0.00;(#,##0.00)')", "5.00"},
        {"FORMAT(-5, '#,##0.00;(#,##0.00)')", "(5.00)"},
        {"FORMAT(123456, '000-000')", "123-456"},
        {"FORMAT(1234.5, 'Standard')", "1,234.50"},
        {"FORMAT('abc', '>')", "ABC"},
        {"FORMAT('12.5', '0.0')", "12.5"},
        {"TRIM('  a b  ') & '|' & LTRIM('  a') & '|' & RTRIM('a  ') & '|'", "a b|a|a|"},
        {"LEFT('Äijälä', 2)", "Äi"},
        {"RIGHT('Äijälä', 3)", "älä"},
        {"RIGHT('ab', 0) & '|' & RIGHT('ab', 5)", "|ab"},
        {"MID('Äijälä', 3, 2)", "jä"},
        {"MID('abc', 2)", "bc"},
        {"LEN('Äijälä')", "6"},
        {"INSTR('Äijälä', 'JÄ')", "3"},
        {"INSTR(4, 'abcabc', 'B')", "5"},
        {"INSTR(1, 'abc', 'B', 0)", "0"},
        {"UCASE('äö å')", "ÄÖ Å"},
        {"LCASE('ÄÖ')", "äö"},
        {"VAL('12.5abc')", "12.5"},
        {"VAL(' 1 2 3')", "123"},
        {"VAL('abc')", "0"},
        {"VAL('&HFF')", "255"},
        {"STR(5) & STR(-5)", " 5-5"},
        {"CSTR(12.5)", "12.5"},
        {"CLNG(2.5) & CLNG(3.5)", "24"},
        {"CINT('7')", "7"},
        {"CDBL('1,5')", "1.5"},
        {"CCUR(1.23456)", "1.2346"},
        {"CCUR('10,00')", "10"},
        {"CBOOL('yes') & CBOOL(0)", "-10"},
        {"INT(-2.5)", "-3.0"},
        {"FIX(-2.5)", "-2.0"},
        {"ABS(-3)", "3"},
        {"ROUND(2.5)", "2.0"},
        {"ROUND(3.5)", "4.0"},
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(2.665, 2)", "2.66"},
        {"IIF(1 > 2, 'a', 'b')", "b"},
        {"NZ(NULL, 5)", "5"},
        {"NZ(NULL) & '|'", "|"},
        {"ISNULL(NULL) & ISNULL(1)", "-10"},
        {"ISNUMERIC('1,5') & ISNUMERIC('x')", "-10"},
        {"ISDATE('29.2.2024') & ISDATE('30.2.2024')", "-10"},
        {"SPACE(3) & 'x'", "   x"},
        {"STRING(3, '*')", "***"},
        {"STRING(2, 65)", "AA"},
        {"ASC('ä')", "228"},
        {"ASC('€')", "128"},
        {"CHR(65) & CHR(128)", "A€"},
        {"STRCOMP('abc', 'ABC') & STRCOMP('abc', 'ABC', 0)", "01"},
        {"7 / 2", "3.5"},
        {"7 \\ 2", "3"},
        {"7.5 \\ 2", "4"},
        {"7 MOD 3", "1"},
        {"-7 MOD 3", "-1"},
        {"2 ^ 10", "1024.0"},
        {"'a' & NULL & 'b'", "ab"},
        {"NULL & NULL", "NULL"},
        {"'a' + 'b'", "ab"},
        {"#1/31/2024# + 1", "2024-02-01"},
        {"#3/1/2024# - #2/1/2024#", "29"},
        {"#3/1/2024# - 1", "2024-02-29"},
        {"TRUE", "-1"},
        {"NOT TRUE", "0"},
        {"'abc' = 'ABC'", "1"},
        {"'abc' < 'ABD'", "1"},
        {"'ä' > 'z'", "1"},
        {"'b' BETWEEN 'A' AND 'C'", "1"},
        {"5 XOR 3", "6"},
        {"2 > 1 AND 'x' IN ('X', 'Y')", "1"},
    };
    Fixture f;
    for (const Case& c : cases) {
        const QString jet = QStringLiteral("SELECT ") + QString::fromUtf8(c.jet);
        QStringList got;
        try {
            got = f.jet(jet);
        } catch (const Error& e) {
            ADD_FAILURE() << c.jet << ": " << e.what();
            continue;
        }
        EXPECT_EQ(joinedRows(got), QString::fromUtf8(c.result))
            << c.jet << "\n  " << translateJet(jet, Dialect::SQLite).toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

TEST(JetFunctions, BadValuesStopTheStatementWithAClearMessage) {
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    struct Case {
        const char* jet;
        const char* error;
    };
    const Case cases[] = {
        {"SELECT 1 / 0", "error: Division by zero"},
        {"SELECT 5 MOD 0", "error: Division by zero"},
        {"SELECT MONTH('abc')", "error: Data type mismatch in function Month: 'abc'"},
        {"SELECT MONTH('2024-02-30')", "error: Data type mismatch in function Month: '2024-02-30'"},
        {"SELECT CINT(40000)", "error: Overflow in function CInt"},
        {"SELECT DATEADD('x', 1, #1/1/2024#)", "error: DateAdd: unknown interval 'x'"},
        {"SELECT CHR(300)", "error: Chr: the code 300 is not within 0-255"},
        {"SELECT SQR(-1)", "error: Invalid procedure call of Sqr"},
    };
    Fixture f;
    for (const Case& c : cases)
        EXPECT_EQ(joinedRows(f.jet(QString::fromUtf8(c.jet))), QString::fromUtf8(c.error)) << c.jet;
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
    EXPECT_EQ(joinedRows(f.jet(QStringLiteral("SELECT 1 / 0"))),
              QStringLiteral("error: Jako nollalla"));
}

// A misspelt name in a translated statement must fail, not turn into a text.
TEST(JetFunctions, DoubleQuotedNamesNeverBecomeTexts) {
    Fixture f;
    f.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    EXPECT_TRUE(joinedRows(f.jet(QStringLiteral("SELECT [b] FROM t")))
                    .startsWith(QStringLiteral("error: no such column")));
}

TEST(JetFunctions, FormatUsesTheLocaleSeparatorsAndNames) {
    using kx::platform::db::jet::formatDate;
    using kx::platform::db::jet::formatNumber;
    using kx::platform::db::jet::JetDateTime;
    const QLocale fi(QLocale::Finnish, QLocale::Finland);
    const QString group = fi.groupSeparator();
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("#,##0.00"), fi),
              QStringLiteral("1") + group + QStringLiteral("234,50"));
    EXPECT_EQ(formatNumber(-0.004, QStringLiteral("0.00"), fi),
              QStringLiteral("0,00"));  // no sign on a zero
    EXPECT_EQ(formatNumber(2.5, QStringLiteral("0"), fi),
              QStringLiteral("3"));  // Format rounds half up
    const JetDateTime d{QDate(2024, 1, 5), 13 * 3600 + 5 * 60};
    EXPECT_EQ(formatDate(d, QStringLiteral("Short Date"), fi), QStringLiteral("5.1.2024"));
    EXPECT_EQ(formatDate(d, QStringLiteral("dd/mm/yyyy hh:nn"), fi),
              QStringLiteral("05.01.2024 13:05"));
    EXPECT_EQ(formatDate(d, QStringLiteral("mmmm yyyy"), fi),
              fi.monthName(1) + QStringLiteral(" 2024"));
    EXPECT_EQ(formatDate(d, QStringLiteral("General Date"), fi),
              QStringLiteral("5.1.2024 13:05:00"));
}

// Amounts are formatted on their own digits; the text is the one the
// amount's double gives, rounding, signs, sections and all.
TEST(JetFunctions, AnAmountFormatsAsItsDoubleDoes) {
    using kx::platform::db::jet::formatAmount;
    using kx::platform::db::jet::formatNumber;
    const QLocale fi(QLocale::Finnish, QLocale::Finland);
    const std::int64_t amounts[] = {0,
                                    1,
                                    5,
                                    49,
                                    50,
                                    -50,
                                    4999,
                                    5000,
                                    -5000,
                                    15000,
                                    25000,
                                    -25000,
                                    123456789,
                                    -1234567891,
                                    99995000,
                                    1000000,
                                    99999999,
                                    999999999999999,
                                    -999999999999999,
                                    1000000000000000,
                                    INT64_MAX,
                                    INT64_MIN + 1};
    const char* const formats[] = {"#,##0.00",
                                   "0.00",
                                   "0",
                                   "#,##0",
                                   "0.0000",
                                   "0.000000",
                                   "#,##0.00;-#,##0.00;\"nolla\"",
                                   "0.00;(0.00)",
                                   "0.00;;",
                                   "000-000",
                                   "0.00%",
                                   "# ##0,0",
                                   "Standard",
                                   "Fixed",
                                   "General Number",
                                   "Percent",
                                   "\"EUR \"0.00",
                                   ""};
    for (const char* format : formats)
        for (const std::int64_t raw : amounts) {
            const Money m = Money::fromRaw(raw);
            const QString f = QString::fromLatin1(format);
            EXPECT_EQ(formatAmount(m, f, fi), formatNumber(m.toDouble(), f, fi))
                << format << " " << raw;
        }
    const QString group = fi.groupSeparator();
    const struct {
        std::int64_t raw;
        const char* format;
        QString text;
    } texts[] = {
        {12345678900, "#,##0.00",
         u'1' + group + QStringLiteral("234") + group + QStringLiteral("567,89")},
        {-50, "0.00", QStringLiteral("-0,01")},  // half away from zero
        {123450000, "000-000", QStringLiteral("012-345")},
        {0, "0.00;(0.00);\"nolla\"", QStringLiteral("nolla")},
        {-25000, "0.00;(0.00)", QStringLiteral("(2,50)")},
        {15000, "0.0000", QStringLiteral("1,5000")},
    };
    for (const auto& t : texts)
        EXPECT_EQ(formatAmount(Money::fromRaw(t.raw), QString::fromLatin1(t.format), fi), t.text)
            << t.format << " " << t.raw;
}
