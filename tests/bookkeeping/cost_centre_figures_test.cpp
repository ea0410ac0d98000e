// The cost-centre reports' period figures: dates on and outside the range,
// Null amounts, empty and Null centres in both editions, the recorded range.

#include "bookkeeping/precompute/cost_centre_figures.h"
#include "chart_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class CostCentreFigures : public kx::test::ChartCompany {};

const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 3, 31);

TEST_F(CostCentreFigures, FinnishPeriodAmounts) {
    open(u"KIRJA"_s, u"DEMO2025.mdb"_s);
    run(uR"(INSERT INTO KpTilit VALUES (1, 'K1', '3000', 'Myynti', Null, 5, 99);
INSERT INTO KpTilit VALUES (2, '', '3000', 'Myynti', Null, 5, 99);
INSERT INTO KpTilit VALUES (3, 'K1', '4000', 'Ostot', Null, 5, 99);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (1, '3000', 'K1', #03/01/2025#, -1000);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (2, '3000', 'K1', #03/31/2025 17:00:00#, 200);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (3, '3000', 'K1', #02/28/2025#, 50);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (4, '3000', 'K1', #04/01/2025#, 60);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys) VALUES (5, '3000', 'K1', #03/05/2025#);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (6, '3000', Null, #03/05/2025#, -70);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (7, '3000', '', #03/05/2025#, -3))"_s);
    EXPECT_EQ(bk::LaskeKustannuspaikat(db, false, kStart, kEnd), 3);
    // 1,000.00 less 200.00 gives 800.00; the Null centre belongs to no row;
    // a row without entries gets 0, not its old value.
    EXPECT_EQ(rows(u"SELECT ID, Viennit FROM KpTilit ORDER BY ID"_s),
              (QStringList{u"1|800"_s, u"2|3"_s, u"3|0"_s}));
    EXPECT_EQ(rows(u"SELECT [Jakson alkupv], [Jakson loppupv] FROM Määrittelyt"_s),
              QStringList{u"1.3.2025|31.3.2025"_s});
}

TEST_F(CostCentreFigures, EnglishEmptyDepartmentBeforeNull) {
    open(u"BOOKK"_s, u"DEMO2025.mdb"_s);
    run(uR"(INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('3000', 'Sales', '5');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('4000', 'Costs', '5');
INSERT INTO departments VALUES ('D1', 'Shop');
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (1, '3000', 'D1', #03/10/2025#, -40);
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (2, '3000', '', #03/10/2025#, -7);
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (3, '3000', Null, #03/10/2025#, -1000);
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (4, '4000', Null, #03/10/2025#, 12);
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (5, '4000', 'D1', #04/10/2025#, 12);
INSERT INTO journal (receipt, account, department, transactiondate, debit_credit) VALUES (6, '4000', '', #04/20/2025#, 99))"_s);
    // An empty department with entries only after the range leaves the row
    // to the Null ones of the range.
    EXPECT_EQ(bk::LaskeKustannuspaikat(db, true, kStart, kEnd), 4);
    EXPECT_EQ(rows(u"SELECT department, account, current_amount FROM depaccounts ORDER BY "
                   "department, account"_s),
              (QStringList{u"|3000|7"_s, u"|4000|-12"_s, u"D1|3000|40"_s, u"D1|4000|0"_s}));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM company WHERE PeriodDate1 IS NOT NULL"_s),
              QStringList{u"1"_s});
}

// The progress window's abort between two rows: the message, and the file
// byte-identical, the recorded range included.
TEST_F(CostCentreFigures, ACancelLeavesTheFileAsItWas) {
    open(u"KIRJA"_s, u"DEMO2025.mdb"_s);
    run(uR"(INSERT INTO KpTilit VALUES (1, 'K1', '3000', 'Myynti', Null, 5, 99);
INSERT INTO KpTilit VALUES (2, 'K1', '4000', 'Ostot', Null, 5, 99);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, Päiväys, [Vienti mk]) VALUES (1, '3000', 'K1', #03/01/2025#, -1000))"_s);
    db.close();
    const QByteArray before = digest(path);
    db = kx::platform::db::Database::open(path);
    QStringList asked;
    EXPECT_EQ(bk::LaskeKustannuspaikat(db, false, kStart, kEnd,
                                       [&](const QString& account) {
                                           asked << account;
                                           return asked.size() == 2;  // the second row stops
                                       }),
              -1);
    EXPECT_EQ(asked, (QStringList{u"3000"_s, u"4000"_s}));
    EXPECT_EQ(promptTexts(), QStringList{u"Laskenta keskeytetty."_s});
    db.close();
    EXPECT_EQ(digest(path), before);
}

}  // namespace
