// The payment status as of a date: the table of the recalculation's cases.

#include "ledger_fixture.h"

namespace kx::test {
namespace {

using invoicing::MaksuSkeema;
using platform::Money;
using platform::Value;

struct Inv {
    int number;
    const char* date;      // "" for Null
    const char* delivery;  // "" for Null
    const char* total;     // nullptr for Null
};
struct Pay {
    int invoice;
    const char* date;
    const char* amount;  // nullptr for Null
};
struct Case {
    const char* name;
    std::vector<Inv> invoices;
    std::vector<Pay> payments;
    const char* start;
    const char* end;
    int flag;
    std::vector<std::pair<int, const char*>> status;  // expected; "kept" = the 123.45 set before
    int messages = 0;
};

Value dateValue(const char* text) {
    return *text ? Value(QDate::fromString(QString::fromLatin1(text), "d.M.yyyy")) : Value();
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"a January payment is after the end date",
         {{1, "15.12.2024", "15.12.2024", "1000.00"}},
         {{1, "20.12.2024", "400.00"}, {1, "10.1.2025", "600.00"}},
         "", "31.12.2024", 1, {{1, "600.00"}}},
        {"an invoice delivered before the period is not selected",
         {{1, "15.12.2024", "15.12.2024", "1000.00"}},
         {{1, "20.12.2024", "400.00"}},
         "1.1.2025", "31.1.2025", 1, {{1, "kept"}}},
        {"a Null total becomes 0",
         {{1, "1.12.2024", "1.12.2024", nullptr}},
         {{1, "2.12.2024", "30.00"}},
         "", "31.12.2024", 1, {{1, "-30.00"}}},
        {"a payment without an amount is ignored",
         {{1, "1.12.2024", "1.12.2024", "50.00"}},
         {{1, "2.12.2024", nullptr}, {1, "3.12.2024", "10.00"}},
         "", "31.12.2024", 1, {{1, "40.00"}}},
        {"no delivery date: never selected",
         {{1, "1.12.2024", "", "50.00"}},
         {},
         "", "31.12.2024", 0, {{1, "kept"}}},
        {"flag 0: delivered in the period, dated after it",
         {{1, "5.1.2025", "20.12.2024", "70.00"}},
         {{1, "21.12.2024", "20.00"}},
         "", "31.12.2024", 0, {{1, "70.00"}}},
        {"the end date counts, the next day does not, nor the day before the start",
         {{1, "10.12.2024", "10.12.2024", "100.00"}},
         {{1, "31.12.2024", "10.00"}, {1, "1.1.2025", "20.00"}, {1, "30.11.2024", "40.00"},
          {1, "1.12.2024", "5.00"}},
         "1.12.2024", "31.12.2024", 1, {{1, "85.00"}}},
        {"a missing invoice date: a message and the whole total",
         {{1, "", "10.12.2024", "100.00"}, {2, "10.12.2024", "10.12.2024", "60.00"}},
         {{1, "11.12.2024", "10.00"}, {2, "11.12.2024", "10.00"}},
         "", "31.12.2024", 1, {{1, "100.00"}, {2, "50.00"}}, 1},
        {"an empty selection changes nothing",
         {{1, "10.1.2025", "10.1.2025", "100.00"}},
         {},
         "", "31.12.2024", 1, {{1, "kept"}}},
    };
    return table;
}

class PaymentStatus : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        QString skip;
        if (!ledger.open(GetParam(), "LASKU", &skip)) {
            if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
            FAIL() << "no database";
        }
    }
    Ledger ledger;
};

TEST_P(PaymentStatus, Cases) {
    const MaksuSkeema& s = MaksuSkeema::suomi();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ledger.run("DELETE FROM Laskut");
        ledger.run("DELETE FROM Maksut");
        ledger.prompts.clear();
        for (const Inv& i : c.invoices)
            ledger.run("INSERT INTO Laskut (Laskunro, Paivays, Toimituspv, Yht_mk, MAKSUTILANNE) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {Value(i.number), dateValue(i.date), dateValue(i.delivery),
                        i.total ? Value(*Money::parse(QString::fromLatin1(i.total))) : Value(),
                        Value(*Money::parse(QStringLiteral("123.45")))});
        for (const Pay& p : c.payments)
            ledger.run("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk) VALUES (?, ?, ?)",
                       {Value(p.invoice), dateValue(p.date),
                        p.amount ? Value(*Money::parse(QString::fromLatin1(p.amount))) : Value()});
        QString start = QString::fromLatin1(c.start);
        QString end = QString::fromLatin1(c.end);
        invoicing::MyyntienMaksutilanne(ledger.db, s, start, end, c.flag);
        EXPECT_EQ(end, QString::fromLatin1(c.end));
        for (const auto& [number, expected] : c.status) {
            const QString want = QString::fromLatin1(expected) == "kept" ? "123.45" : expected;
            EXPECT_EQ(ledger.money("SELECT MAKSUTILANNE FROM Laskut WHERE Laskunro = ?", {Value(number)}),
                      *Money::parse(want))
                << number;
        }
        EXPECT_EQ(int(ledger.prompts.shown().size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(ledger.prompts.last().prompt, "Virhe!  Laskun päiväys puuttuu, lasku nro 1");
        }
    }
}

// The stop button ends the run before the next invoice; the end date comes
// back empty and the invoices already done keep their new status.
TEST_P(PaymentStatus, StopEndsBeforeTheNextInvoice) {
    for (int n = 1; n <= 3; ++n)
        ledger.run("INSERT INTO Laskut (Laskunro, Paivays, Toimituspv, Yht_mk, MAKSUTILANNE) "
                   "VALUES (?, ?, ?, 10, 1)",
                   {Value(n), Value(QDate(2024, 12, n)), Value(QDate(2024, 12, n))});
    QString start;
    QString end = "31.12.2024";
    int asked = 0;
    invoicing::MyyntienMaksutilanne(ledger.db, MaksuSkeema::suomi(), start, end, 1,
                                    [&](const invoicing::MaksutilanneEdistyminen&) {
                                        return ++asked == 2;
                                    });
    EXPECT_EQ(end, "");
    EXPECT_EQ(ledger.column("SELECT MAKSUTILANNE FROM Laskut WHERE MAKSUTILANNE = 10").size(), 1);
}

// The English schema selects and compares by the invoice date.
TEST(PaymentStatusEnglish, UsesTheInvoiceDate) {
    Ledger ledger;
    ASSERT_TRUE(ledger.open(Backend::SQLite, "INVOI"));
    ledger.run("INSERT INTO invoices (invoice_id, [date], total_incl_vat) VALUES (1, ?, 90)",
               {Value(QDate(2024, 12, 10))});
    ledger.run("INSERT INTO invoices (invoice_id, [date], total_incl_vat) VALUES (2, ?, 90)",
               {Value(QDate(2025, 1, 10))});
    ledger.run("INSERT INTO payments (invoice_id, [date], payment) VALUES (1, ?, 30)",
               {Value(QDate(2024, 12, 11))});
    QString start;
    QString end = "31.12.2024";
    invoicing::MyyntienMaksutilanne(ledger.db, MaksuSkeema::english(), start, end, 0);
    EXPECT_EQ(ledger.money("SELECT unpaid_calculated FROM invoices WHERE invoice_id = 1"),
              Money::fromUnits(60));
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM invoices WHERE unpaid_calculated IS NULL"), "1");
}

INSTANTIATE_TEST_SUITE_P(Ledgers, PaymentStatus, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         backendName);

}  // namespace
}  // namespace kx::test
