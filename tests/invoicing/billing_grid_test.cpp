// The billing grid's loads: which customers and rows come, the blocks with
// their subtotals, the cycles of the customer groups, the one-customer refresh.

#include "invoicing/contracts/billing_grid.h"
#include "contract_fixture.h"
#include "core/locale_settings.h"
#include "invoicing/contracts/contract_steps.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
using kx::platform::Money;

namespace {

kx::platform::Money money(const QString& t) { return *kx::platform::Money::parse(t); }

class BillingGridLoads : public kx::test::ContractDb {
  protected:
    void SetUp() override {
        ContractDb::SetUp();
        if (IsSkipped()) return;
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // 1: three rows; 2: no rows; 3: a contract that ended before the
        // month; 4: quarterly and an open yearly row, in a 3 KK group;
        // 5: a row valid only until January; 6: a product group row.
        customer(1, "Alfa Oy", "12 KK LASKUTUSJAKSO", "2020-01-01");
        customer(2, "Beeta Oy");
        customer(3, "Gamma Oy", {}, "2020-01-01", "2024-12-31");
        customer(4, "Delta Oy", "3 KK LASKUTUSJAKSO");
        customer(5, "Epsilon Oy", "ASIAKKAAT 12KK");
        customer(6, "Zeta Oy", "RYHMÄ 3KK JA 12KK");
        billingRow(1, 1, "A", "10.00", "2024-03-01");
        billingRow(1, 2, "B", "20.50", "2025-03-01");
        billingRow(1, 3, "C", "0.125", "2023-03-01");
        billingRow(3, 1, "A", "5");
        billingRow(4, 1, "H-3", "7", "2025-06-01");
        billingRow(4, 2, "V-12", "9", "2024-03-01");
        billingRow(4, 3, "W-12", "9", "2024-03-01", "2026-12-31");
        billingRow(5, 1, "A", "3", {}, "2026-01-31");
        billingRow(6, 1, "P-3", "4", "2025-09-01");
        product("A", "12.40", "10", "24", "LEHDET");
    }
    QStringList customers(const BillingGridLoad& l) {
        QStringList out;
        for (const BillingGridRow& r : l.rows)
            if (!r.numero.isEmpty()) out << r.numero;
        return out;
    }
    QStringList codes(const BillingGridLoad& l) {
        QStringList out;
        for (const BillingGridRow& r : l.rows) out << r.tuotekoodi;
        return out;
    }
};

struct LoadCase {
    const char* what;
    BillingFilter filter;
    QStringList customers;
    QStringList codes;
};

TEST_P(BillingGridLoads, ListTheCustomersDueByGroupProductGroupAndCycle) {
    if (IsSkipped()) return;
    const LoadCase cases[] = {
        {"no filter: contracts covering March 2026, a customer without rows as one line",
         {"15.3.2026", {}, {}, false},
         {"1", "2", "4", "6"},
         {"A", "B", "C", "", "H-3", "V-12", "W-12", "P-3"}},
        {"only customers with rows",
         {"15.3.2026", {}, {}, true},
         {"1", "4", "6"},
         {"A", "B", "C", "H-3", "V-12", "W-12", "P-3"}},
        {"a group beginning with 12: the rows starting in March",
         {"15.3.2026", "12 KK LASKUTUSJAKSO", {}, false},
         {"1"},
         {"A", "B", "C"}},
        {"12KK after other words", {"15.1.2026", "ASIAKKAAT 12KK", {}, false}, {}, {}},
        {"quarterly with the open yearly rows due",
         {"15.3.2026", "3 KK LASKUTUSJAKSO", {}, false},
         {"4"},
         {"H-3", "V-12"}},
        {"3KK together with 12KK gives the quarterly cycle",
         {"15.12.2025", "RYHMÄ 3KK JA 12KK", {}, false},
         {"6"},
         {"P-3"}},
        {"a product group", {"15.3.2026", {}, "LEHDET", false}, {"1"}, {"A"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const BillingGridLoad load = HaeAsiakkaat(db, c.filter);
        EXPECT_EQ(customers(load), c.customers);
        EXPECT_EQ(codes(load), c.codes);
    }
    // Customer 5's only row ended in January: in January it is listed.
    EXPECT_EQ(customers(HaeAsiakkaat(db, {"15.1.2026", "ASIAKKAAT 12KK", {}, false})),
              QStringList{});
    EXPECT_EQ(customers(HaeAsiakkaat(db, {"15.1.2026", {}, {}, true})),
              (QStringList{"1", "4", "5", "6"}));
}

TEST_P(BillingGridLoads, BlocksCarryTheCustomerOnceWithTheNetSubtotal) {
    if (IsSkipped()) return;
    const BillingGridLoad load = HaeAsiakkaat(db, {"15.3.2026", {}, {}, false});
    ASSERT_GE(load.rows.size(), 4);
    EXPECT_EQ(load.rows[0].numero, "1");
    EXPECT_EQ(load.rows[0].nimi, "Alfa Oy");
    EXPECT_TRUE(load.rows[1].numero.isEmpty());
    EXPECT_TRUE(load.rows[2].nimi.isEmpty());
    // 10.00 + 20.50 + 0.12: the grid sums its amounts as it shows them,
    // 0.125 at two decimals, half to even.
    EXPECT_EQ(load.rows[0].yhteensa, gridAmountText(money("30.62")));
    EXPECT_NE(load.rows[0].id, 0);
    // The customer without rows: one line, empty fee type, zeros.
    EXPECT_EQ(load.rows[3].numero, "2");
    EXPECT_TRUE(load.rows[3].tuotekoodi.isEmpty());
    EXPECT_EQ(load.rows[3].id, 0);
    EXPECT_EQ(load.rows[3].yhteensa, gridAmountText(Money()));
    EXPECT_EQ(load.totals.net, money("30.62") + money("7") + money("9") + money("9") + money("4"));
}

TEST_P(BillingGridLoads, OneCustomerRefreshSkipsTheMonthTestAndReplacesOnlyItsBlock) {
    if (IsSkipped()) return;
    // Customer 5's row ended in January: not in a March load, shown after a
    // refresh of its customer.
    BillingGridLoad load = HaeAsiakkaat(db, {"15.3.2026", {}, {}, false});
    EXPECT_FALSE(customers(load).contains("5"));
    QList<BillingGridRow> grid = load.rows;
    // Refresh customer 1 from its second row: the block is found upwards.
    const BillingGridLoad one = HaeAsiakkaat(db, {"15.3.2026", {}, {}, false}, 5);
    ASSERT_EQ(one.rows.size(), 1);
    EXPECT_EQ(one.rows[0].numero, "5");
    db.execute("DELETE FROM Laskutusrivit WHERE Asiakasnum = 1 AND Rivi = 2");
    const int line =
        replaceCustomerBlock(grid, 2, HaeAsiakkaat(db, {"15.3.2026", {}, {}, false}, 1).rows);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(codes({grid, {}}).mid(0, 3), (QStringList{"A", "C", ""}));
    EXPECT_EQ(grid[2].numero, "2");  // the next block is unchanged
    EXPECT_EQ(grid[0].yhteensa, gridAmountText(money("10.12")));
    // The summary after a refresh covers the whole grid.
    EXPECT_EQ(totalsOf(grid).net, load.totals.net - money("20.50"));
}

TEST_P(BillingGridLoads, ABillingDateThatIsNoDateStopsBeforeReading) {
    if (IsSkipped()) return;
    EXPECT_EQ(kx::test::errorOf([&] { HaeAsiakkaat(db, {"31.2.2026", {}, {}, false}); }), 13);
    EXPECT_EQ(kx::test::errorOf([&] { HaeAsiakkaat(db, {"", {}, {}, false}); }), 13);
}

TEST(BillingCycle, FromTheGroupText) {
    struct Case {
        QString group;
        bool numberOnly;
        int cycle;
    };
    for (const Case& c :
         {Case{"12 KK LASKUTUSJAKSO", false, 12}, Case{"ASIAKKAAT 12 KK", false, 12},
          Case{"3KK JA 12KK", false, 3}, Case{"JÄSENET", false, 0}, Case{"24 kk", false, 24},
          Case{"ASIAKKAAT 12KK", true, 0}, Case{"3 KK", true, 3}}) {
        SCOPED_TRACE(c.group.toStdString());
        EXPECT_EQ(billingCycle(c.group, c.numberOnly), c.cycle);
    }
}

KX_BACKENDS(BillingGridLoads);

}  // namespace
