// The seller and billing-period update, the 24-month forecast and the sales
// reports' formulas.

#include "contract_fixture.h"
#include "invoicing/contracts/billing_grid.h"
#include "invoicing/contracts/seller_update.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
using kx::platform::Money;
using kx::platform::Value;
namespace ui = kx::platform::ui;

namespace {

Money money(const QString& t) { return *Money::parse(t); }

class SellerUpdate : public kx::test::ContractDb {
  protected:
    void SetUp() override {
        ContractDb::SetUp();
        if (IsSkipped()) return;
        customer(1, "Alfa", "12 KK LASKUTUSJAKSO");
        customer(2, "Beeta", "SOPIMUS PÄÄTTYNYT");
        customer(3, "Gamma");
        customer(4, "Delta", "1 KK");
        customer(5, "Eeta", "24 KK");
        db.execute("UPDATE Asiakk SET Myyja = 'Liisa' WHERE Asiakasnum = 5");
        invoice(1001, 1, "2025-04-02", "", "LASKU", "10");
        row(1001, 1, "V-12", "2", "10", "kk");
        row(1001, 2, "R1", "1", "5", "kk");
        row(1001, 3, "VXTAG1", "7", "5", "kk");  // never counts
        row(1001, 4, "V2", "9", "5", "kpl");     // counted in pieces: never counts
        invoice(1002, 1, "2025-05-02", "Pekka", "LASKU", "10");
        row(1002, 1, "V-12", "5", "10", "kk");
        invoice(1000, 2, "2025-01-01", "Pekka", "LASKU", "-5");  // a credit: no first invoice
        invoice(1003, 2, "2025-02-03", "Matti", "VERKKOKAUPPA", "8");
        row(1003, 1, "V-6", "1", "8", "kk");
        invoice(1004, 4, "2025-02-03", "Kalle", "LASKU", "8");
        row(1004, 1, "V1", "1", "8", "kk");
    }
    void invoice(int nro, int as, const QString& date, const QString& myyja, const QString& tapa,
                 const QString& net) {
        db.execute(
            "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Myyja, Maksutapa, ALV_netto) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {nro, as, date_(date), myyja, tapa, Value(*Money::parse(net))});
    }
    void row(int nro, int rivi, const QString& code, const QString& maara, const QString& net,
             const QString& yks) {
        db.execute(
            "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Al_veroton, Yks) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {nro, rivi, code, Value(maara.toDouble()), Value(*Money::parse(net)), yks});
    }
    static Value date_(const QString& iso) { return date(iso); }
    QStringList customerRow(int nro) {
        auto rs = db.openRecordset(
            "SELECT Myyja, SopAlkupvm, LaskutusjaksoKk, PLkm FROM Asiakk WHERE Asiakasnum = ?",
            kx::platform::db::RecordsetType::Snapshot, {nro});
        return {rs.value(0).toText(),
                rs.value(1).isNull() ? "" : rs.value(1).toDate().toString(Qt::ISODate),
                rs.value(2).toText(),
                rs.value(3).isNull() ? "" : QString::number(rs.value(3).toDouble())};
    }
};

TEST_P(SellerUpdate, SellersStartsAndPeriodsOnDefaultSettings) {
    if (IsSkipped()) return;
    const SellerUpdateOutcome out = PaivitaMyyjat(db, SalesSettings{});
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(prompts.shown()[0].prompt,
              "Myyjän päivitys toimituslaskuista asiakastietoihin ja laskutusjaksojen päivitys "
              "laskutusriveiltä!");
    // 1: seller, start, period "12" and Q 3 (the first invoice's V and R rows): 4 changes.
    EXPECT_EQ(customerRow(1), (QStringList{"VEXMO", "2025-04-02", "12", "3"}));
    // 2: the web shop; an ended contract whose last code ends "-6": no period.
    EXPECT_EQ(customerRow(2), (QStringList{"VERKKOKAUPPA", "2025-02-03", "", ""}));
    // 3: no invoices and no seller: the default seller only.
    EXPECT_EQ(customerRow(3), (QStringList{"VEXMO", "", "", ""}));
    // 4: a group beginning with 1 and a blank: no period.
    EXPECT_EQ(customerRow(4), (QStringList{"Kalle", "2025-02-03", "", ""}));
    // 5: keeps its seller.
    EXPECT_EQ(customerRow(5), (QStringList{"Liisa", "", "", ""}));
    EXPECT_EQ(out.changes, 4 + 2 + 1 + 2);
    EXPECT_EQ(prompts.last().prompt, "Päivitys valmis. Päivitettiin 9 riviä.");
    // A second run finds nothing to change.
    prompts.clear();
    PaivitaMyyjat(db, SalesSettings{});
    EXPECT_EQ(prompts.last().prompt, "Päivitys valmis. Ei muutoksia / tiedot on jo päivitetty.");
}

TEST_P(SellerUpdate, TheReplacementTableAndCancel) {
    if (IsSkipped()) return;
    prompts.answer(ui::answer::Cancel);
    EXPECT_FALSE(PaivitaMyyjat(db, SalesSettings{}).ran);
    EXPECT_EQ(customerRow(4)[0], "");
    SalesSettings s;
    s.sellerReplacements = {{"Kalle", "KALLE K"}, {"", "TOIMISTO"}};
    PaivitaMyyjat(db, s);
    EXPECT_EQ(customerRow(4)[0], "KALLE K");
    EXPECT_EQ(customerRow(1)[0], "TOIMISTO");
    EXPECT_EQ(customerRow(3)[0], "VEXMO");  // no invoice: the default seller
}

KX_BACKENDS(SellerUpdate);

class ForecastTest : public kx::test::ContractDb {};

TEST_P(ForecastTest, TwentyFourMonthsPerCycleColumn) {
    if (IsSkipped()) return;
    customer(1, "Alfa", "3 KK", "2023-01-01");
    customer(2, "Beeta", "12 KK", "2023-01-01", "2024-12-31");
    customer(3, "Gamma", "24 KK");
    customer(4, "Delta", "MUUT");
    billingRow(1, 1, "H-3", "10", "2024-01-01");
    billingRow(2, 1, "V", "100", "2023-06-01");
    billingRow(3, 1, "W", "50", "2023-09-01");
    billingRow(4, 1, "X", "1", "2023-09-01");
    // A row without a start date gets the contract's before the forecast reads.
    billingRow(1, 2, "K-3", "5");
    const Forecast f = LaskeEnnuste(db, QDate(2024, 3, 15), {"3 KK", "12 KK", "24 KK", "MUUT"});
    ASSERT_EQ(f.rows.size(), 24);
    EXPECT_EQ(f.rows.front().month, QDate(2024, 3, 1));
    EXPECT_EQ(f.rows.back().month, QDate(2026, 2, 1));
    auto net = [&](int row, int col) { return f.rows[row].net[size_t(col)].value_or(Money()); };
    // Quarterly from January (April, July, October, January) and from the
    // contract's start, January 2023, for the undated row.
    EXPECT_EQ(net(0, 0), Money());
    EXPECT_EQ(net(1, 0), money("15"));
    EXPECT_EQ(f.rows[1].maara[0], money("2"));
    // Yearly in June while the contract lasts (2024 only).
    EXPECT_EQ(net(3, 1), money("100"));
    EXPECT_EQ(net(15, 1), Money());
    // Every second September from 2023: 2025.
    EXPECT_EQ(net(6, 2), Money());
    EXPECT_EQ(net(18, 2), money("50"));
    EXPECT_TRUE(f.rows[0].net[0].has_value());
    // A list without groups beginning with 3, 12 or 24 leaves the table empty.
    EXPECT_TRUE(LaskeEnnuste(db, QDate(2024, 3, 15), {"MUUT", ""}).rows.isEmpty());
}

KX_BACKENDS(ForecastTest);

TEST(SalesReport, FormulasAndSelection) {
    EXPECT_EQ(salesReportFormulas(QDate(2023, 12, 31), 1),
              (QStringList{"AlkaenPvm=Date(2023,12,1)", "GroupLevel=1"}));
    EXPECT_EQ(salesReportFormulas(QDate(2024, 3, 15), 3),
              (QStringList{"AlkaenPvm=Date(2024,3,1)", "GroupLevel=3"}));
    EXPECT_EQ(salesReportSelection(),
              "{LASKUT.PAIVAYS} >= {@AlkaenPvm} AND {LASKUT.Laskutyyppi} = 'TOIMITUS' AND "
              "Left({AJORIVIT.TUOTEKOODI},1) IN ['V','R'] AND {AJORIVIT.YKS_HINTA}>0 AND "
              "{AJORIVIT.MAARA}<>0");
}

}  // namespace
