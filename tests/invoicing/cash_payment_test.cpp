// The cash payment of an invoice, case by case.

#include "ledger_fixture.h"

namespace kx::test {
namespace {

using platform::Money;
using platform::Value;

struct CashCase {
    const char* name;
    const char* account;         // the company's cash-payment account
    std::vector<int> vouchers;   // earlier payments' voucher numbers (on invoice 2)
    const char* invoice;         // the number passed
    const char* paidBefore;      // paid total of invoice 1 (total 150.00)
    bool dropPayments;
    bool ok;
    std::int64_t voucher;              // expected voucher (when ok)
    const char* message;         // the message shown, "" for none
};

const std::vector<CashCase>& cases() {
    static const std::vector<CashCase> table = {
        {"an unpaid invoice of 150.00", "1910", {}, "1", "0", false, true, 1, ""},
        {"payments 1, 2 and 7: voucher 8", "1910", {1, 2, 7}, "1", "0", false, true, 8, ""},
        {"no cash account", "", {}, "1", "0", false, false, 0,
         "Merkitse ensin käteismaksujen tili (kirjanpitotili) laskuttajan tietoihin."},
        {"no payments table", "1910", {}, "1", "0", true, false, 0,
         "Maksujen kirjaus ei ole käytössä tässä yhteydessä."},
        {"an unknown invoice", "1910", {}, "99", "0", false, false, 0,
         "Maksujen kirjaus ei ole käytössä tässä yhteydessä."},
        {"an invoice number with letters", "1910", {}, "1abc", "0", false, false, 0,
         "Maksujen kirjaus ei ole käytössä tässä yhteydessä."},
        {"a partly paid invoice is refused", "1910", {}, "1", "50.00", false, false, 0,
         "Laskulle 1 on jo kirjattu maksuja. Maksua ei kirjattu."},
    };
    return table;
}

TEST(CashPayment, Cases) {
    for (const CashCase& c : cases()) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        ledger.run("INSERT INTO Yhtio (Nimi, MaksujenKPTili) VALUES ('Oy', ?)",
                   {*c.account ? Value(QString::fromLatin1(c.account)) : Value()});
        const Money paid = *Money::parse(QString::fromLatin1(c.paidBefore));
        ledger.run("INSERT INTO Laskut (Laskunro, Yht_mk, Maksut_mk, Maksamatta) VALUES (1, 150, ?, ?)",
                   {Value(paid), Value(Money::fromUnits(150) - paid)});
        ledger.run("INSERT INTO Laskut (Laskunro, Yht_mk, Maksut_mk, Maksamatta) VALUES (2, 0, 0, 0)");
        for (int v : c.vouchers)
            ledger.run("INSERT INTO Maksut (Lasku_nro, Maksut_mk, Ark_tunnus) VALUES (2, 0, ?)", {Value(v)});
        if (c.dropPayments) ledger.run("DROP TABLE Maksut");
        const std::int64_t paymentsBefore = c.dropPayments ? 0 : ledger.one("SELECT COUNT(*) FROM Maksut").toLongLong();

        bool ok = false;
        std::int64_t voucher = 0;
        invoicing::KirjaaMaksu(ledger.db, QString::fromLatin1(c.invoice), "3.12.2026", ok, voucher);
        EXPECT_EQ(ok, c.ok);
        if (*c.message) {
            ASSERT_EQ(ledger.prompts.shown().size(), 1u);
            EXPECT_EQ(ledger.prompts.last().prompt, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(ledger.prompts.shown().empty());
        }
        if (c.ok) {
            EXPECT_EQ(voucher, c.voucher);
            EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Maksut WHERE Ark_tunnus = ?", {Value(voucher)}),
                      Money::fromUnits(150));
            EXPECT_EQ(ledger.one("SELECT Pankki FROM Maksut WHERE Ark_tunnus = ?", {Value(voucher)}), "1910");
            EXPECT_EQ(ledger.db.openRecordset("SELECT Maksupv FROM Maksut WHERE Ark_tunnus = " +
                                              QString::number(voucher))
                          .value(0)
                          .toDate(),
                      QDate(2026, 12, 3));
            EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut WHERE Laskunro = 1"), Money::fromUnits(150));
            EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1"), Money());
        } else {
            if (!c.dropPayments) {
                EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM Maksut").toLongLong(), paymentsBefore);
            }
            EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut WHERE Laskunro = 1"), paid);
        }
    }
}

// The English kind posts to its own tables and account, and names a
// missing account in its own words.
TEST(CashPayment, EnglishKind) {
    Ledger ledger;
    ASSERT_TRUE(ledger.open(Backend::SQLite, "INVOI"));
    core::OhjelmaKoodi = "INVOI";
    ledger.run("INSERT INTO company (Name) VALUES ('Ltd')");
    ledger.run("INSERT INTO invoices (invoice_id, total_incl_vat, payments_total, unpaid) VALUES (5, 80, 0, 80)");
    bool ok = false;
    std::int64_t voucher = 0;
    invoicing::KirjaaMaksu(ledger.db, "5", "3.12.2026", ok, voucher);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ledger.prompts.last().prompt.startsWith("Please enter the default payment account"));
    ledger.run("UPDATE company SET payment_account = '1900'");
    invoicing::KirjaaMaksu(ledger.db, "5", "3.12.2026", ok, voucher);
    EXPECT_TRUE(ok);
    EXPECT_EQ(voucher, 1);
    EXPECT_EQ(ledger.money("SELECT unpaid FROM invoices"), Money());
    EXPECT_EQ(ledger.one("SELECT account FROM payments WHERE receipt = 1"), "1900");
}

}  // namespace
}  // namespace kx::test
