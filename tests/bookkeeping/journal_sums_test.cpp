// The journal's sums by account and by account and cost centre: read once
// in stored order on the file engine, they are the grouped queries' figures,
// case by case in both editions; two centres that differ only in letter case
// are left to the engine's GROUP BY.

#include "bookkeeping/precompute/journal_sums.h"
#include "bookkeeping/journal/journal_names.h"
#include "chart_fixture.h"
#include "platform/error.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
using kx::platform::Value;

namespace {

class JournalSums : public kx::test::ChartCompany {};

const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 3, 31);

bk::JournalSumNames sumNames(bool english) {
    const bk::JournalNames& n = bk::journalNames(english);
    return {n.chart,    n.account,    n.balanceOrPl, n.opening, n.journal,
            n.jAccount, n.costCentre, n.date,        n.amount};
}

// Account sums as texts, in account order.
QStringList texts(QList<bk::AccountSums> sums) {
    std::sort(sums.begin(), sums.end(),
              [](const auto& a, const auto& b) { return a.account < b.account; });
    QStringList out;
    for (const bk::AccountSums& s : sums)
        out << u"%1|%2|%3|%4|%5"_s.arg(s.account, s.balanceSheet ? u"B"_s : u"P"_s,
                                       s.opening.toText(2), s.before.toText(4),
                                       s.through.toText(4));
    return out;
}

QString part(const Value& v) { return v.isNull() ? u"~"_s : u"'"_s + v.toText() + u"'"_s; }

// Centre sums as texts, sorted.
QStringList texts(const std::vector<bk::CentreSum>& sums) {
    QStringList out;
    for (const bk::CentreSum& s : sums)
        out << part(s.account) + u'|' + part(s.centre) + u'|' + s.sum.toText(4);
    out.sort();
    return out;
}

struct SumCase {
    const char* name;
    bool english;
    const char* setup;    // SQL after the starter, ";\n" between statements
    const char* account;  // one account's sums, as texts() gives them
    const char* centres;  // the centre sums of the range, as texts() gives them
};

TEST_F(JournalSums, OneReadInStoredOrderGivesTheGroupedFigures) {
    const SumCase cases[] = {
        {"entries before, on, through and after the range; no amount; no account; an unknown "
         "account",
         false,
         "INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo) VALUES ('1910', '1', 1000);\n"
         "INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo) VALUES ('3000', '2', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (1, '1910', "
         "#02/28/2025#, 50);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (2, '1910', "
         "#03/01/2025#, 100.25);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (3, '1910', "
         "#03/31/2025 18:30:00#, 1.2345);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (4, '1910', "
         "#04/01/2025#, 7);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys) VALUES (5, '1910', #03/02/2025#);\n"
         "INSERT INTO Päiväkirja (Tosite, Päiväys, [Vienti mk]) VALUES (6, #03/02/2025#, 9);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (7, '9999', "
         "#03/02/2025#, 11)",
         "1910|B|1000.00|50.0000|151.4845", "'1910'|~|101.4845;'9999'|~|11.0000;~|~|9.0000"},
        {"an account written in other letter case counts for the chart's account", false,
         "INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo) VALUES ('ÄB10', '2', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (1, 'äb10', "
         "#02/01/2025#, -20);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(2, 'ÄB10', 'K1', #03/03/2025#, -5);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(3, 'Äb10', 'K2', #03/04/2025#, -1)",
         "ÄB10|P|0.00|-20.0000|-26.0000", "'ÄB10'|'K1'|-5.0000;'Äb10'|'K2'|-1.0000"},
        {"Null, empty and named centres apart", false,
         "INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo) VALUES ('3000', '2', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(1, '3000', 'K1', #03/01/2025#, -1000);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(2, '3000', 'K1', #03/31/2025 17:00:00#, 200);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(3, '3000', '', #03/05/2025#, -3);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(4, '3000', Null, #03/05/2025#, -70);\n"
         "INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES "
         "(5, '3000', 'K2', #04/05/2025#, 4)",
         "3000|P|0.00|0.0000|-873.0000",
         "'3000'|''|-3.0000;'3000'|'K1'|-800.0000;'3000'|~|-70.0000"},
        {"the English tables", true,
         "INSERT INTO accounts (account, balance_or_pl, openingbalance) VALUES ('1000', '1', "
         "10);\n"
         "INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) "
         "VALUES (1, '1000', 'D1', #02/10/2025#, 40);\n"
         "INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) "
         "VALUES (2, '1000', '', #03/10/2025#, -7.5);\n"
         "INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) "
         "VALUES (3, '1000', Null, #03/10/2025#, 12)",
         "1000|B|10.00|40.0000|44.5000", "'1000'|''|-7.5000;'1000'|~|12.0000"},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open(c.english ? u"BOOKK"_s : u"KIRJA"_s);
        run(QString::fromUtf8(c.setup));
        const bk::JournalSumNames n = sumNames(c.english);
        const QStringList grouped = texts(bk::groupedAccountSums(db, n, kStart, kEnd));
        const auto scannedAccounts = bk::scannedAccountSums(db, n, kStart, kEnd);
        ASSERT_TRUE(scannedAccounts.has_value());
        EXPECT_EQ(texts(*scannedAccounts), grouped);
        EXPECT_TRUE(grouped.contains(QString::fromUtf8(c.account)))
            << grouped.join(u' ').toStdString();
        const auto scanned = bk::scannedCentreSums(db, n, kStart, kEnd);
        ASSERT_TRUE(scanned.has_value());
        EXPECT_EQ(texts(*scanned), texts(bk::groupedCentreSums(db, n, kStart, kEnd)));
        EXPECT_EQ(texts(*scanned).join(u';'), QString::fromUtf8(c.centres));
        // The whole journal, as the previous period's figures read it.
        const auto whole = bk::scannedCentreSums(db, n, {}, {});
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(texts(*whole), texts(bk::groupedCentreSums(db, n, {}, {})));
    }
}

TEST_F(JournalSums, CentresDifferingOnlyInLetterCaseAreLeftToTheEngine) {
    open(u"KIRJA"_s);
    run(uR"(INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (1, '3000', 'K1', #03/01/2025#, -10);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (2, '3000', 'k1', #03/02/2025#, -20);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (3, '3000', 'K2', #03/02/2025#, -5))"_s);
    const bk::JournalSumNames n = sumNames(false);
    EXPECT_FALSE(bk::scannedCentreSums(db, n, kStart, kEnd).has_value());
    // One group of the two, as the engine spells it, beside K2.
    const QStringList sums = texts(bk::centreSums(db, n, kStart, kEnd));
    EXPECT_EQ(sums, texts(bk::groupedCentreSums(db, n, kStart, kEnd)));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_TRUE(sums[0] == u"'3000'|'K1'|-30.0000"_s || sums[0] == u"'3000'|'k1'|-30.0000"_s)
        << sums[0].toStdString();
    EXPECT_EQ(sums[1], u"'3000'|'K2'|-5.0000"_s);
}

}  // namespace

// An amount stored as text (by another program) is the engine's SUM's to read
// or refuse, as before.
TEST_F(JournalSums, AnAmountStoredAsTextIsLeftToTheEngine) {
    open(u"KIRJA"_s);
    run(uR"(INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo) VALUES ('3000', '2', 0);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (1, '3000', 'K1', #03/01/2025#, -10))"_s);
    db.execute(u"UPDATE Päiväkirja SET [Vienti mk] = 'kymmenen'"_s);
    const bk::JournalSumNames n = sumNames(false);
    EXPECT_FALSE(bk::scannedAccountSums(db, n, kStart, kEnd).has_value());
    EXPECT_FALSE(bk::scannedCentreSums(db, n, kStart, kEnd).has_value());
    EXPECT_THROW(bk::accountSums(db, n, kStart, kEnd), kx::platform::Error);
    EXPECT_THROW(bk::centreSums(db, n, kStart, kEnd), kx::platform::Error);
}
