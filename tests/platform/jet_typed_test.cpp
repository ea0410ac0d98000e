// Expressions typed by Jet's rules from the catalogue, through the data layer
// on both engines: dates and numbers of days, texts joined by +, exact
// Currency arithmetic, sums and averages by the operand's type. The expected
// values are Jet's; both engines must give them.

#include "db_test_support.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_dialect.h"

#include <cmath>

using kx::platform::Error;
using kx::platform::TextLanguage;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
using kx::test::errorOf;

namespace {

// Dates with and without a time, a Null date, amounts of four decimals,
// a Double far beyond the Currency range and one with five decimals.
const QStringList kSetup = {
    "CREATE TABLE Rivit (Id LONG PRIMARY KEY, Pvm DATETIME, Erapv DATETIME, Paivia LONG, "
    "Nimi TEXT(20), Lisa TEXT(20), Summa CURRENCY, Hinta CURRENCY, Kerroin DOUBLE, Maara LONG)",
    "INSERT INTO Rivit VALUES (1, #1/31/2024#, #2/14/2024#, 30, 'YPLK', '1', 0.1, 12.3456, 1.5, 3)",
    "INSERT INTO Rivit VALUES (2, #12/31/2023 12:00:00#, #1/15/2024#, 14, 'A', NULL, 0.2, 0.0001, "
    "0.00004, 7)",
    "INSERT INTO Rivit VALUES (3, #2/28/2024#, NULL, 1, NULL, 'x', 0.2, 1, 2500000000000000, 3)",
};

struct Case {
    const char* what;
    const char* jet;       // a SELECT whose first column is compared
    const char* expected;  // the rows' values joined by "|"; Null is empty
};

const Case kCases[] = {
    // A date and a number of days is a date; fractions are a time of day.
    {"date column + number", "SELECT Pvm + 14 FROM Rivit WHERE Id = 1", "2024-02-14"},
    {"number + date column", "SELECT 14 + Pvm FROM Rivit WHERE Id = 1", "2024-02-14"},
    {"date column - number", "SELECT Pvm - 1 FROM Rivit WHERE Id = 1", "2024-01-30"},
    {"date column + whole-number column", "SELECT Pvm + Paivia FROM Rivit WHERE Id = 1",
     "2024-03-01"},
    {"date + half a day", "SELECT Pvm + 0.5 FROM Rivit WHERE Id = 1", "2024-01-31 12:00:00"},
    {"a date with a time keeps it", "SELECT Pvm + 1 FROM Rivit WHERE Id = 2",
     "2024-01-01 12:00:00"},
    {"date literal + number", "SELECT #1/31/2024# + Paivia FROM Rivit WHERE Id = 2", "2024-02-14"},
    {"Null date + number is Null", "SELECT Erapv + 1 FROM Rivit WHERE Id = 3", ""},
    // A date less a date is a Double of days.
    {"date column - date column", "SELECT Erapv - Pvm FROM Rivit WHERE Id = 1", "14"},
    {"days with a time are fractions", "SELECT Erapv - Pvm FROM Rivit WHERE Id = 2", "14.5"},
    {"date column - date literal", "SELECT Erapv - #1/1/2024# FROM Rivit WHERE Id = 1", "44"},
    {"date literal - date column", "SELECT #3/1/2024# - Pvm FROM Rivit WHERE Id = 1", "30"},
    {"Null date - date is Null", "SELECT Erapv - Pvm FROM Rivit WHERE Id = 3", ""},
    {"Date() - Date()", "SELECT Date() - Date() FROM Rivit WHERE Id = 1", "0"},
    {"Date() - date column in WHERE", "SELECT Id FROM Rivit WHERE Date() - Erapv > 30 ORDER BY Id",
     "1|2"},
    {"days between in WHERE", "SELECT Id FROM Rivit WHERE Erapv - Pvm > 14 ORDER BY Id", "2"},
    {"date + days in ORDER BY", "SELECT Id FROM Rivit ORDER BY Pvm + Paivia", "2|3|1"},
    {"date + days compared with a date",
     "SELECT Id FROM Rivit WHERE Pvm + Paivia = #3/1/2024# ORDER BY Id", "1"},
    // Text + text joins, and Null in either gives Null.
    {"text + text columns", "SELECT Nimi + Lisa FROM Rivit WHERE Id = 1", "YPLK1"},
    {"text + Null text", "SELECT Nimi + Lisa FROM Rivit WHERE Id = 2", ""},
    {"Null text + text", "SELECT Nimi + Lisa FROM Rivit WHERE Id = 3", ""},
    {"text literals joined", "SELECT 'YPLK' + '1' FROM Rivit WHERE Id = 1", "YPLK1"},
    {"a run of texts", "SELECT Nimi + '-' + Lisa FROM Rivit WHERE Id = 1", "YPLK-1"},
    // Currency with Currency or a whole number stays exact, four decimals.
    {"Currency * whole number", "SELECT Summa * 3 FROM Rivit WHERE Id = 1", "0.3"},
    {"Currency * whole-number column", "SELECT Summa * Maara FROM Rivit WHERE Id = 2", "1.4"},
    {"Currency * Currency rounds to four decimals", "SELECT Hinta * Hinta FROM Rivit WHERE Id = 1",
     "152.4138"},
    {"Currency / whole number", "SELECT Summa / 3 FROM Rivit WHERE Id = 1", "0.0333"},
    {"Currency / whole-number column", "SELECT Hinta / Maara FROM Rivit WHERE Id = 1", "4.1152"},
    {"Currency + Currency", "SELECT Summa + Hinta FROM Rivit WHERE Id = 1", "12.4456"},
    {"Currency * whole number in WHERE", "SELECT Id FROM Rivit WHERE Summa * 3 = 0.3", "1"},
    {"a sum of amounts in WHERE",
     "SELECT Id FROM Rivit WHERE Summa + Summa + Summa = 0.3 ORDER BY Id", "1"},
    // Currency with a Double is a Double.
    {"Currency * Double", "SELECT Hinta * Kerroin FROM Rivit WHERE Id = 1", "18.5184"},
    {"Currency * Double literal", "SELECT Hinta * 1.5 FROM Rivit WHERE Id = 1", "18.5184"},
    // Sums and averages by the operand's type.
    {"SUM of Currency", "SELECT SUM(Summa) FROM Rivit", "0.5"},
    {"AVG of Currency is a Currency", "SELECT AVG(Summa) FROM Rivit", "0.1667"},
    {"AVG of Currency, more decimals", "SELECT AVG(Hinta) FROM Rivit", "4.4486"},
    {"SUM of Integer", "SELECT SUM(Maara) FROM Rivit", "13"},
    {"AVG of Integer is a Double", "SELECT AVG(Maara) FROM Rivit", "4.33333333333333"},
    // The replacement SUM rounded every REAL to four decimals and stopped at
    // the Currency range, so a Double of 0.00004 summed to 0 and a sum
    // beyond 9.2e14 failed; a Double sums as a Double.
    {"SUM of a Double below four decimals", "SELECT SUM(Kerroin) FROM Rivit WHERE Id = 2",
     "0.00004"},
    {"SUM of Double beyond 1e15", "SELECT SUM(Kerroin) FROM Rivit", "2500000000000001.50004"},
    {"AVG of Double", "SELECT AVG(Kerroin) FROM Rivit", "833333333333333.833346667"},
    {"SUM of an expression of amounts", "SELECT SUM(Summa * Maara) FROM Rivit", "2.3"},
};

// Values agree as texts, or as numbers to the double's own precision.
bool sameValue(const QString& got, const QString& expected) {
    if (got == expected) return true;
    bool okGot = false, okExpected = false;
    const double g = got.toDouble(&okGot), e = expected.toDouble(&okExpected);
    return okGot && okExpected && std::fabs(g - e) <= 1e-12 * std::max(1.0, std::fabs(e));
}

class JetTyped : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db = open(makeDatabase("typed.mdb", kSetup));
    }

    QStringList column(const QString& jet) {
        QStringList out;
        Recordset rs = db.openRecordset(jet, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toText();
        return out;
    }

    Database db;
};

TEST_P(JetTyped, ExpressionsFollowJetsTypesOnBothEngines) {
    for (const Case& c : kCases) {
        QStringList got;
        try {
            got = column(QString::fromUtf8(c.jet));
        } catch (const Error& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
            continue;
        }
        const QStringList expected = QString::fromUtf8(c.expected).split(u'|');
        bool same = got.size() == expected.size();
        for (qsizetype i = 0; same && i < got.size(); ++i) same = sameValue(got[i], expected[i]);
        EXPECT_TRUE(same) << c.what << ": got " << got.join(u'|').toStdString() << ", Jet gives "
                          << c.expected;
    }
}

TEST_P(JetTyped, UpdateSetsADateFromADateAndDays) {
    db.execute("UPDATE Rivit SET Erapv = Pvm + 30 WHERE Id = 3");
    db.execute("UPDATE Rivit SET Nimi = Lisa + Lisa, Summa = Summa * 3 WHERE Id = 3");
    Recordset rs = db.openRecordset("SELECT Erapv, Nimi, Summa FROM Rivit WHERE Id = 3");
    EXPECT_EQ(rs.value("Erapv").toText(), QStringLiteral("2024-03-29"));
    EXPECT_EQ(rs.value("Nimi").toText(), QStringLiteral("xx"));
    EXPECT_EQ(rs.value("Summa").toMoney(), kx::platform::Money::fromRaw(6000));
}

TEST_P(JetTyped, DatesThatJetCannotCombineAreRefused) {
    kx::test::TextLanguageScope finnish(TextLanguage::Finnish);
    for (const char* jet : {"SELECT Pvm * Erapv FROM Rivit", "SELECT Pvm + Erapv FROM Rivit",
                            "SELECT Id FROM Rivit WHERE Pvm / Erapv > 1"}) {
        QString text;
        EXPECT_EQ(errorOf([&] { column(QString::fromUtf8(jet)); }, &text), 3464) << jet;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Ehtolausekkeen tietotyypit eivät täsmää")))
            << text.toStdString();
    }
}

KX_BACKENDS(JetTyped);

// Nesting deeper than the parser allows is refused with its position, on
// both dialects, instead of running out of stack.
TEST(JetNesting, DeepNestingIsRefusedOnBothDialects) {
    using kx::platform::db::Dialect;
    const QString parentheses =
        QStringLiteral("SELECT ") + QString(2000, u'(') + u'1' + QString(2000, u')');
    QString calls = QStringLiteral("1");
    for (int i = 0; i < 5000; ++i) calls = QStringLiteral("Abs(") + calls + u')';
    calls = QStringLiteral("SELECT ") + calls;
    for (Dialect d : {Dialect::SQLite, Dialect::MariaDB}) {
        for (const QString& jet : {parentheses, calls}) {
            QString text;
            EXPECT_EQ(errorOf([&] { kx::platform::db::translateJet(jet, d); }, &text), 3075);
            EXPECT_TRUE(text.contains(QStringLiteral("256"))) << text.left(200).toStdString();
        }
    }
    // A nesting within the limit still translates.
    const QString fine = QStringLiteral("SELECT ") + QString(200, u'(') + u'1' + QString(200, u')');
    EXPECT_EQ(kx::platform::db::translateJet(fine, Dialect::SQLite), QStringLiteral("SELECT 1"));
}

}  // namespace

// Jet compares texts without regard to case, also where the text is computed
// or the value is bound: a selection built with "?" marks must pick the same
// rows as the one with literals.
TEST_P(JetTyped, BoundTextsCompareWithoutCaseAlsoOnComputedTextsAndLists) {
    struct Bound {
        const char* jet;
        QList<kx::platform::Value> parameters;
        const char* expected;
    };
    using kx::platform::Value;
    const Bound cases[] = {
        {"SELECT Id FROM Rivit WHERE Nimi = ?", {Value("yplk")}, "1"},
        {"SELECT Id FROM Rivit WHERE Left(Nimi, 2) = ?", {Value("yp")}, "1"},
        {"SELECT Id FROM Rivit WHERE ? = Left(Nimi, 2)", {Value("yp")}, "1"},
        {"SELECT Id FROM Rivit WHERE Nimi IN (?, ?) ORDER BY Id", {Value("a"), Value("yplk")},
         "1|2"},
        {"SELECT Id FROM Rivit WHERE Left(Nimi, 1) IN (?, ?) ORDER BY Id",
         {Value("a"), Value("y")}, "1|2"},
        {"SELECT Id FROM Rivit WHERE Nimi NOT IN (?) ORDER BY Id", {Value("a")}, "1"},
        {"SELECT Id FROM Rivit WHERE Lisa + Nimi = ?", {Value("1yplk")}, "1"},
        {"SELECT Id FROM Rivit WHERE Nimi BETWEEN ? AND ?", {Value("b"), Value("z")}, "1"},
        {"SELECT Id FROM Rivit WHERE Id IN (?, ?) ORDER BY Id", {Value(1), Value(3)}, "1|3"},
        {"SELECT Id FROM Rivit WHERE Summa IN (?) ORDER BY Id",
         {Value(kx::platform::Money::fromRaw(2000))}, "2|3"},
    };
    for (const Bound& c : cases) {
        QStringList got;
        try {
            Recordset rs = db.openRecordset(QString::fromUtf8(c.jet), RecordsetType::Snapshot,
                                            c.parameters);
            for (; !rs.eof(); rs.moveNext()) got << rs.value(0).toText();
        } catch (const Error& e) {
            ADD_FAILURE() << c.jet << ": " << e.what();
            continue;
        }
        EXPECT_EQ(got.join(u'|').toStdString(), c.expected) << c.jet;
    }
}
