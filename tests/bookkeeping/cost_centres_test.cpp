// Cost-centre accounts kept in step with the chart and the cost centres,
// and last period's amounts filled from the previous period's journal.

#include "bookkeeping/chart/cost_centres.h"
#include "chart_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class CostCentres : public kx::test::ChartCompany {
  protected:
    void finnish() {
        open(u"KIRJA"_s, u"DEMO2025.mdb"_s);
        run(uR"(INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos]) VALUES ('1000', 'Kassa', '1');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos]) VALUES ('3000', 'Myynti', '5');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos]) VALUES ('4000', 'Ostot', '5');
INSERT INTO Kustannuspaikat VALUES ('K1', 'Myymälä');
INSERT INTO Kustannuspaikat VALUES ('K2', 'Toimisto');
INSERT INTO KpTilit VALUES (7, 'K1', '3000', 'Myynti', Null, 5, 6);
INSERT INTO KpTilit VALUES (3, 'K9', '3000', 'Myynti', 1, 1, 1);
INSERT INTO KpTilit VALUES (5, 'K1', '1000', 'Kassa', 1, 1, 1))"_s);
    }
    QStringList table() {
        return rows(
            u"SELECT ID, Kustannuspaikka, Tili, [Tilin nimi], Talousarvio, Ed_kausi, "
            "Viennit FROM KpTilit ORDER BY ID"_s);
    }
};

}  // namespace

TEST_F(CostCentres, UpdateAddsRenamesAndDeletesAndASecondRunDoesNothing) {
    finnish();
    bk::CostCentreUpdate first = bk::updateCostCentreAccounts(db, false);
    EXPECT_EQ(first.status, bk::CostCentreUpdate::Status::Done);
    EXPECT_EQ(first.added, (QStringList{u"K1/4000"_s, u"K2/3000"_s, u"K2/4000"_s}));
    EXPECT_EQ(first.deleted, (QStringList{u"K9/3000"_s, u"K1/1000"_s}));
    EXPECT_TRUE(first.renamed.isEmpty());
    // New numbers continue from the highest ID, not from the last row read.
    EXPECT_EQ(table(), (QStringList{u"7|K1|3000|Myynti|0|5|6"_s, u"8|K1|4000|Ostot|0|0|0"_s,
                                    u"9|K2|3000|Myynti|0|0|0"_s, u"10|K2|4000|Ostot|0|0|0"_s}));
    const QStringList after = table();
    bk::CostCentreUpdate second = bk::updateCostCentreAccounts(db, false);
    EXPECT_TRUE(second.added.isEmpty() && second.renamed.isEmpty() && second.deleted.isEmpty());
    EXPECT_EQ(table(), after);

    run(u"UPDATE Tilit SET [Tilin nimi] = 'Tavaraostot' WHERE Tilinumero = '4000';\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos]) VALUES ('5000', 'Palkat', "
        "'5');\nDELETE FROM Kustannuspaikat WHERE [K-paikka] = 'K2'"_s);
    bk::CostCentreUpdate third = bk::updateCostCentreAccounts(db, false);
    EXPECT_EQ(third.added, QStringList{u"K1/5000"_s});
    EXPECT_EQ(third.renamed, QStringList{u"K1/4000"_s});
    EXPECT_EQ(third.deleted, (QStringList{u"K2/3000"_s, u"K2/4000"_s}));
}

TEST_F(CostCentres, WithoutCentresOrAccountsNothingChanges) {
    finnish();
    const QStringList before = table();
    run(u"UPDATE Tilit SET [Tase/tulos] = '1'"_s);
    EXPECT_EQ(bk::updateCostCentreAccounts(db, false).status,
              bk::CostCentreUpdate::Status::NoAccounts);
    run(u"DELETE FROM Kustannuspaikat"_s);
    EXPECT_EQ(bk::updateCostCentreAccounts(db, false).status,
              bk::CostCentreUpdate::Status::NoCentres);
    EXPECT_EQ(table(), before);
}

TEST_F(CostCentres, EnglishRowsWithoutADepartmentAreKeptApart) {
    open(u"BOOKK"_s, u"DEMO2025.mdb"_s);
    run(uR"(INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('3000', 'Sales', '5');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('1000', 'Cash', '1');
INSERT INTO departments VALUES ('D1', 'Shop'))"_s);
    bk::CostCentreUpdate first = bk::updateCostCentreAccounts(db, true);
    EXPECT_EQ(first.added, (QStringList{u"/3000"_s, u"D1/3000"_s}));
    run(u"UPDATE Accounts SET AccountName = 'Turnover' WHERE Account = '3000'"_s);
    bk::CostCentreUpdate second = bk::updateCostCentreAccounts(db, true);
    EXPECT_EQ(second.renamed, QStringList{u"D1/3000"_s});
    EXPECT_EQ(rows(u"SELECT id, department, account_name FROM depaccounts ORDER BY id"_s),
              (QStringList{u"1||Sales"_s, u"2|D1|Turnover"_s}));
    run(u"DELETE FROM departments"_s);
    run(u"INSERT INTO departments VALUES ('D2', 'Office')"_s);
    bk::CostCentreUpdate third = bk::updateCostCentreAccounts(db, true);
    EXPECT_EQ(third.deleted, QStringList{u"D1/3000"_s});
    EXPECT_EQ(third.added, QStringList{u"D2/3000"_s});
}

TEST_F(CostCentres, PreviousAmountsAreMinusLastPeriodsSums) {
    finnish();
    bk::updateCostCentreAccounts(db, false);
    kx::platform::db::Database previous = make(u"KIRJA"_s, u"DEMO2024.mdb"_s, false);
    run(previous,
        uR"(INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, [Vienti mk]) VALUES (1, '3000', 'K1', -100);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, [Vienti mk]) VALUES (2, '3000', 'K1', -50.25);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, [Vienti mk]) VALUES (3, '4000', 'K2', 30);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, [Vienti mk]) VALUES (4, '3000', Null, -999);
INSERT INTO Päiväkirja (Tosite, Tili, Kustannuspaikka, [Vienti mk]) VALUES (-1, '4000', 'K1', Null))"_s);
    previous.close();
    bool failed = false;
    bk::LaskeKustannuspaikatTA(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(rows(u"SELECT Kustannuspaikka, Tili, Ed_kausi FROM KpTilit ORDER BY ID"_s),
              (QStringList{u"K1|3000|150.25"_s, u"K1|4000|0"_s, u"K2|3000|0"_s, u"K2|4000|-30"_s}));
    QFile::remove(folder.file(u"DEMO2024.mdb"_s));
    bk::LaskeKustannuspaikatTA(failed);
    EXPECT_TRUE(failed) << "no previous period's file";
}

TEST_F(CostCentres, EnglishPreviousAmountsTakeTheRowsWithoutADepartment) {
    open(u"BOOKK"_s, u"DEMO2025.mdb"_s);
    run(uR"(INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('3000', 'Sales', '5');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL) VALUES ('4000', 'Costs', '5');
INSERT INTO departments VALUES ('D1', 'Shop'))"_s);
    kx::platform::db::Database previous = make(u"BOOKK"_s, u"DEMO2024.mdb"_s, false);
    run(previous,
        uR"(INSERT INTO journal (receipt, account, department, debit_credit) VALUES (1, '3000', 'D1', -40);
INSERT INTO journal (receipt, account, department, debit_credit) VALUES (2, '3000', '', -7);
INSERT INTO journal (receipt, account, department, debit_credit) VALUES (3, '3000', Null, -1000);
INSERT INTO journal (receipt, account, department, debit_credit) VALUES (4, '4000', Null, 12))"_s);
    previous.close();
    bool failed = true;
    bk::LaskeOsastoSummatEdellinen(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(rows(u"SELECT department, account, previous_amount FROM depaccounts ORDER BY "
                   "department, account"_s),
              (QStringList{u"|3000|7"_s, u"|4000|-12"_s, u"D1|3000|40"_s, u"D1|4000|0"_s}));
}
