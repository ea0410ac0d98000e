// The web shop's cash payments posted from a given invoice number on,
// through the cash-payment posting of the sales ledger.

#include "ledger_fixture.h"

#include "invoicing/payments/payments_openers.h"
#include "register/orders/order_store.h"

namespace kx::test {
namespace {

using platform::Value;

class WebShopPayments : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        invoicing::registerPaymentOpeners();
        ledger.run("INSERT INTO Yhtio (Nimi, MaksujenKPTili) VALUES ('Kauppa Oy', '1910')");
    }
    void invoice(int number, const char* delivery, int total, int unpaid, const QDate& date,
                 int dueDays) {
        ledger.run("INSERT INTO Laskut (Laskunro, Paivays, Erapv, Toimitus, Yht_mk, Maksut_mk, "
                   "Maksamatta) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {Value(number), Value(date), Value(date.addDays(dueDays)), Value(delivery),
                    Value(total), Value(total - unpaid), Value(unpaid)});
    }
    Ledger ledger;
};

TEST_F(WebShopPayments, OnlyTheShopsWhollyUnpaidInvoicesFromTheNumberOnArePosted) {
    const struct {
        int number;
        const char* delivery;
        int total, unpaid, dueDays;
        bool posted;
        const char* why;
    } cases[] = {
        {1001, "VERKKOKAUPPA", 59, 59, 0, true, "a shop invoice, wholly unpaid"},
        {1002, "VERKKOKAUPPA", 59, 20, 0, false, "a partial payment already booked"},
        {1003, "VERKKOKAUPPA", 59, 59, 14, false, "a due date after the date"},
        {999, "VERKKOKAUPPA", 59, 59, 0, false, "below the number"},
        {1004, "POSTI", 59, 59, 0, false, "not from the shop"},
        {1005, "VERKKOKAUPPA", 30, 30, 0, true, "another shop invoice"},
    };
    const QDate date(2025, 3, 5);
    for (const auto& c : cases) invoice(c.number, c.delivery, c.total, c.unpaid, date.addDays(c.number % 10), c.dueDays);
    QString first = "1001 alkaen";
    const reg::orders::CashPaymentRun run = reg::orders::KirjaaKateismaksut(ledger.db, first);
    EXPECT_EQ(run.selected, 2);
    EXPECT_EQ(run.posted, 2);
    EXPECT_EQ(first, "1005");
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksuja löytyi ja kirjattiin 2 kpl.");
    EXPECT_EQ(ledger.prompts.last().title, "Verkkokauppamaksujen kirjaus");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Paid on the invoice's own date, its whole unpaid amount.
        const QString paid = ledger.one(
            "SELECT Format(MaksuPv, 'yyyy-mm-dd') & '|' & Maksut_mk & '|' & Pankki FROM Maksut "
            "WHERE Lasku_nro = ?",
            {Value(c.number)});
        EXPECT_EQ(paid, c.posted ? date.addDays(c.number % 10).toString("yyyy-MM-dd") + "|" +
                                       QString::number(c.unpaid) + "|1910"
                                 : QString());
    }
    // A second run over the same range finds nothing more.
    ledger.prompts.clear();
    first = "1001";
    EXPECT_EQ(reg::orders::KirjaaKateismaksut(ledger.db, first).posted, 0);
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksuja löytyi ja kirjattiin 0 kpl.");
}

// An empty cash-payment account was said once for every invoice selected
// and the closing message still counted them all.
TEST_F(WebShopPayments, AnEmptyCashAccountIsSaidOnceAndStopsTheRun) {
    ledger.run("UPDATE Yhtio SET MaksujenKPTili = ''");
    invoice(1001, "VERKKOKAUPPA", 59, 59, QDate(2025, 3, 5), 0);
    invoice(1002, "VERKKOKAUPPA", 59, 59, QDate(2025, 3, 5), 0);
    QString first = "1";
    const reg::orders::CashPaymentRun run = reg::orders::KirjaaKateismaksut(ledger.db, first);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.posted, 0);
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.last().prompt,
              "Merkitse ensin käteismaksujen tili (kirjanpitotili) laskuttajan tietoihin.");
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM Maksut"), "0");
}

}  // namespace
}  // namespace kx::test
