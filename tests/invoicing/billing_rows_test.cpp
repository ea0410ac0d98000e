// Billing-row maintenance: additions, refreshes and deletions from the
// billing grid, and the start dates copied from contracts.

#include "invoicing/contracts/billing_rows.h"
#include "contract_fixture.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
using kx::platform::Money;
using kx::platform::Value;
namespace ui = kx::platform::ui;

namespace {

// The result of parse is used unchecked, so pass only texts that are valid amounts.
Money money(const QString& t) { return *Money::parse(t); }

// Tests store billing rows, describe the grid as a list of keys and call the maintenance functions
// with both; what was written is then read back from the table with row or count. The grid is a
// separate list that isn't reloaded between calls, so a later call still sees the keys as they
// were given.
class BillingRows : public kx::test::ContractDb {
  protected:
    // Prices are given with VAT first and without it second. At 24 % they agree, 10.00 x 1.24 =
    // 12.40, so either pricing mode leads to the same total. D has a unit too long for the stored
    // field.
    void SetUp() override {
        ContractDb::SetUp();
        if (IsSkipped()) return;
        customer(1, "Alfa", {}, "2025-02-01");
        customer(2, "Beeta");
        product("A", "12.40", "10.00");
        product("B", "12.40", "10.00");
        product("C", "12.40", "10.00");
        product("D", "12.40", "10.00", "24", {}, "kuukausi10");
        product("E", "6.20", "5.00");
    }
    // row fills this by position, so the order of the members must follow the order of the values
    // there.
    struct Stored {
        qint64 rivi;
        Money maara, hinta, alvPros, net, vat, total;
        QString nimike, yksikko;
    };
    Stored row(const QString& where) {
        auto rs = db.openRecordset("SELECT * FROM Laskutusrivit WHERE " + where,
                                   kx::platform::db::RecordsetType::Snapshot);
        // ASSERT can't be used in a function that returns a value. The failure is recorded here,
        // and the empty result returned below keeps the reads off a recordset without rows.
        EXPECT_FALSE(rs.eof()) << where.toStdString();
        if (rs.eof()) return {};
        return {rs.value("Rivi").toInt(),           rs.value("Maara").toMoney(),
                rs.value("Yksikkohinta").toMoney(), rs.value("Alvprosentti").toMoney(),
                rs.value("Al_veroton").toMoney(),   rs.value("Alv").toMoney(),
                rs.value("Yhteensa").toMoney(),     rs.value("Nimike").toText(),
                rs.value("Yksikko").toText()};
    }
};

TEST_P(BillingRows, AdditionsByPricingModeAndRowNumber) {
    if (IsSkipped()) return;
    // Customer 1 has A (row 1), C (row 2) and B (row 3): the base of a new
    // row is the row of C, the last one in product-code order.
    billingRow(1, 1, "A");
    billingRow(1, 2, "C");
    billingRow(1, 3, "B");
    // A customer number stands only on the first line of its block; an empty one means the
    // customer above. The number passed after the grid is 0 for all its lines or the line wanted,
    // counted from 1, so 4 is customer 2.
    const QList<BillingGridKey> grid{
        {"1", "A", 0, false}, {"", "C", 0, false}, {"", "B", 0, false}, {"2", "", 0, false}};
    prompts.answer(ui::answer::Ok);
    MaintenanceOutcome out = LisaaLaskutustiedot(db, "Lisäys", grid, 0, {"A", "D"}, true);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(out.processed, 3);  // D for customer 1; A and D for customer 2; A of 1 stays
    EXPECT_EQ(prompts.last().prompt,
              "Laskutustietojen muodostus valmis. Lisättiin 3 laskutusrivitietoa.");
    EXPECT_EQ(prompts.last().title, "Laskutustietojen lisäys");
    // The base is C with row number 2, and 2 + 1 = 3, although B already has 3. A base taken from
    // the greatest row number would give 4.
    EXPECT_EQ(row("Asiakasnum = 1 AND Tuotekoodi = 'D'").rivi, 3);
    // Customer 2 had no rows, so A became row 1 and D row 2. With net pricing the price is 10.00,
    // VAT is 24 % of it, 2.40, and the total 12.40. The unit is cut to its first six letters.
    const Stored net = row("Asiakasnum = 2 AND Tuotekoodi = 'D'");
    EXPECT_EQ(net.rivi, 2);  // the second new row of the customer in this call
    EXPECT_EQ(net.maara, money("1"));
    EXPECT_EQ(net.hinta, money("10.00"));
    EXPECT_EQ(net.alvPros, money("24"));
    EXPECT_EQ(net.net, money("10.00"));
    EXPECT_EQ(net.vat, money("2.40"));
    EXPECT_EQ(net.total, money("12.40"));
    EXPECT_EQ(net.yksikko, "kuukau");
    // A was ticked for customer 1 too, but a code the customer already has is not added again.
    EXPECT_EQ(count("SELECT Count(*) FROM Laskutusrivit WHERE Asiakasnum = 1 AND Tuotekoodi = 'A'"),
              1);
    // Gross pricing takes the price with VAT; a single row asks nothing.
    prompts.clear();
    out = LisaaLaskutustiedot(db, "Lisäys", grid, 4, {"E"}, false);
    EXPECT_EQ(out.processed, 1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(row("Asiakasnum = 2 AND Tuotekoodi = 'E'").hinta, money("6.20"));
}

TEST_P(BillingRows, TheCountQuestions) {
    if (IsSkipped()) return;
    struct Case {
        int gridRows, feeTypes;
        QStringList questions;  // the prompts before the result, after the first question
    };
    const QStringList five{"A", "B", "C", "D", "E"};
    // Four fee types ask nothing even with 1000 lines, while five ask even with 10. The second
    // question is missing at 5000 additions and comes at 5005, so these cases hold its limit from
    // both sides.
    const Case cases[] = {
        {1000, 4, {}},
        {10,
         5,
         {"Maksulajeja on valittu yhteensä 5\nAsiakkaita on valittu 10\nLisättäviä rivejä on 50\n\n"
          "Tarkista, että lisättäviä rivejä ei ole liian paljon.\n\nJatketaanko?"}},
        {1000,
         5,
         {"Maksulajeja on valittu yhteensä 5\nAsiakkaita on valittu 1000\nLisättäviä rivejä on "
          "5000\n\n"
          "Tarkista, että lisättäviä rivejä ei ole liian paljon.\n\nJatketaanko?"}},
        {1001,
         5,
         {"Maksulajeja on valittu yhteensä 5\nAsiakkaita on valittu 1001\nLisättäviä rivejä on "
          "5005\n\n"
          "Tarkista, että lisättäviä rivejä ei ole liian paljon.\n\nJatketaanko?",
          "Maksulajeja on valittu yhteensä 5\nAsiakkaita on valittu 1001\nLisättäviä rivejä on "
          "5005\n\n"
          "Oletko varma?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.gridRows).arg(c.feeTypes).toStdString());
        QList<BillingGridKey> grid;
        // Only the first line carries a customer number, yet the questions speak of 10, 1000 or
        // 1001 customers: the count comes from the lines of the grid.
        for (int r = 0; r < c.gridRows; ++r) grid.append({r == 0 ? "1" : "", "", 0, false});
        prompts.clear();
        prompts.answer(ui::answer::Ok);
        // Yes to every count question but the last, so that each is reached.
        for (qsizetype i = 0; i < c.questions.size(); ++i)
            prompts.answer(i + 1 < c.questions.size() ? ui::answer::Yes : ui::answer::No);
        LisaaLaskutustiedot(db, "Lisäys", grid, 0, five.mid(0, c.feeTypes), true);
        QStringList asked;
        // Starts at 1 because the first prompt is the one answered with Ok. Filtering by the
        // Yes/No buttons also leaves out the closing report of the case that goes through.
        for (size_t i = 1; i < prompts.shown().size(); ++i)
            if (ui::buttonsOf(prompts.shown()[i].style) == ui::style::YesNo)
                asked << prompts.shown()[i].prompt;
        EXPECT_EQ(asked, c.questions);
    }
}

TEST_P(BillingRows, RefreshesAndDeletionsActOnTheRowOfTheGrid) {
    if (IsSkipped()) return;
    product("G", "12.40", "10.00");
    // The two rows share customer and code and differ in quantity, 2 and 3, so a refresh that hit
    // the wrong row would show in the totals.
    const qint64 g1 = billingRow(1, 1, "G", "1", {}, {}, "kk", "2");
    const qint64 g2 = billingRow(1, 2, "G", "1", {}, {}, "kk", "3");
    const QList<BillingGridKey> grid{{"1", "G", g1, false}, {"", "G", g2, false}};
    prompts.answer(ui::answer::Yes);
    // Gross pricing: two rows of one code are each refreshed once, by their ID.
    MaintenanceOutcome out = PaivitaLaskutustiedot(db, "Päivitys", grid, 0, {"G"}, false);
    // Going by customer and code would reach both rows from each grid line; by ID each line has
    // one row, 2 in all.
    EXPECT_EQ(out.processed, 2);
    EXPECT_EQ(prompts.last().prompt, "Tarkistettiin ja/tai päivitettiin 2 laskutusriviä.");
    Stored s = row("ID = " + QString::number(g1));
    // The gross price leads: 2 x 12.40 = 24.80, of which 20.00 is net and 4.80 VAT. The old price
    // of 1 is replaced.
    EXPECT_EQ(s.hinta, money("12.40"));
    EXPECT_EQ(s.total, money("24.80"));
    EXPECT_EQ(s.net, money("20.00"));
    EXPECT_EQ(s.vat, money("4.80"));
    EXPECT_EQ(s.nimike, "Tuote G");
    EXPECT_EQ(row("ID = " + QString::number(g2)).total, money("37.20"));
    // Net pricing on the second row alone: 3 x 10.00.
    out = PaivitaLaskutustiedot(db, "Päivitys", grid, 2, {"G"}, true);
    s = row("ID = " + QString::number(g2));
    // Here the net sum leads and VAT is added to it: 30.00 + 7.20 = 37.20, the same total as with
    // gross pricing. Net and VAT are therefore checked as well.
    EXPECT_EQ(s.net, money("30.00"));
    EXPECT_EQ(s.vat, money("7.20"));
    EXPECT_EQ(s.total, money("37.20"));
    // Nothing ticked: nothing refreshed, the plural ending for 0.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    out = PaivitaLaskutustiedot(db, "Päivitys", grid, 0, {}, true);
    EXPECT_EQ(prompts.last().prompt, "Tarkistettiin ja/tai päivitettiin 0 laskutusriviä.");
    // Deleting the second grid row deletes the row whose ID it carries.
    PaivitaLaskutustiedot(db, "Poisto", grid, 2, {}, true);
    // The first text given to PaivitaLaskutustiedot decides whether it refreshes or deletes. The
    // first row has the same customer and code and must still be there.
    EXPECT_EQ(count("SELECT Count(*) FROM Laskutusrivit WHERE ID = ?", {Value(std::int64_t(g1))}),
              1);
    EXPECT_EQ(count("SELECT Count(*) FROM Laskutusrivit WHERE ID = ?", {Value(std::int64_t(g2))}),
              0);
    // A row without an ID (after a forecast) goes by customer and code.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    // Only the first G row is left by now, so customer and code find exactly one, and the report
    // uses the singular.
    out = PaivitaLaskutustiedot(db, "Poisto", {{"1", "G", 0, false}}, 0, {}, true);
    EXPECT_EQ(prompts.last().prompt, "Poistettiin 1 laskutusrivi.");
    EXPECT_EQ(count("SELECT Count(*) FROM Laskutusrivit"), 0);
}

TEST_P(BillingRows, StartDatesFromOpenContracts) {
    if (IsSkipped()) return;
    customer(3, "Gamma", {}, "2024-01-01", "2025-01-01");  // ended contract
    // Five rows, of which just this one meets every condition: a price other than 0, an open
    // contract with a start date, and no start date of its own yet.
    const qint64 dated = billingRow(1, 1, "A", "10");
    const qint64 zero = billingRow(1, 2, "B", "0");
    const qint64 ended = billingRow(3, 1, "A", "10");
    const qint64 noStart = billingRow(2, 1, "A", "10");
    const qint64 has = billingRow(1, 3, "C", "10", "2026-01-01");
    EXPECT_EQ(PaivitaSopAlkupvRiville(db), 1);
    // A row without a start date gives an invalid QDate, which is how the untouched rows are
    // recognised below.
    auto start = [&](qint64 id) {
        auto rs =
            db.openRecordset("SELECT Paiva1 FROM Laskutusrivit WHERE ID = ?",
                             kx::platform::db::RecordsetType::Snapshot, {Value(std::int64_t(id))});
        return rs.value(0).toDate();
    };
    EXPECT_EQ(start(dated), QDate(2025, 2, 1));
    EXPECT_FALSE(start(zero).isValid());
    EXPECT_FALSE(start(ended).isValid());
    EXPECT_FALSE(start(noStart).isValid());
    // The row keeps its own date although the contract of customer 1 began on 1 February 2025.
    EXPECT_EQ(start(has), QDate(2026, 1, 1));
    // A second run finds nothing to fill: the one row that qualified now has its date, and the
    // others still fail the same conditions.
    EXPECT_EQ(PaivitaSopAlkupvRiville(db), 0);
}

KX_BACKENDS(BillingRows);

}  // namespace
