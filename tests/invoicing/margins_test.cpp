// The margin calculation: the margin table, the repricing and the links.

#include "invoicing/payments/margins_calc.h"
#include "ledger_fixture.h"

namespace kx::test {
namespace {

using platform::Money;
using platform::Value;

class Margins : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU")); }

    void sale(int invoice, int row, const QString& code) {
        if (ledger.one("SELECT COUNT(*) FROM Laskut WHERE Laskunro = ?", {Value(invoice)}) == "0")
            ledger.run("INSERT INTO Laskut (Laskunro, Paivays) VALUES (?, ?)",
                       {Value(invoice), Value(QDate(2026, 2, 1))});
        ledger.run("INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Yht_mk) "
                   "VALUES (?, ?, ?, 1, 5, 5)",
                   {Value(invoice), Value(row), Value(code)});
    }
    void purchase(int key, const QDate& date, const QString& code, const char* price) {
        ledger.run("INSERT INTO OSTOLASK (NRO, PAIVAYS) VALUES (?, ?)", {Value(key), Value(date)});
        ledger.run("INSERT INTO ORIVIT (LASKU_NRO, RIVI, TUOTEKOODI, MAARA, YKS_HINTA) VALUES (?, 1, ?, 1, ?)",
                   {Value(key), Value(code), Value(*Money::parse(QString::fromLatin1(price)))});
    }
    void product(const QString& code, Value percent, Value net, Value cost, Value vat,
                 Value gross = Value()) {
        ledger.run("INSERT INTO Tuotteet (Tuotekoodi, kateprosentti, Yks_hinta_netto, ostohinta, "
                   "Alv_pros, Yks_hinta) VALUES (?, ?, ?, ?, ?, ?)",
                   {Value(code), percent, net, cost, vat, gross});
    }
    QString field(const QString& column, const QString& code) {
        return ledger.one("SELECT " + column + " FROM Tuotteet WHERE Tuotekoodi = ?", {Value(code)});
    }
    Money amount(const QString& column, const QString& code) {
        return ledger.money("SELECT " + column + " FROM Tuotteet WHERE Tuotekoodi = ?", {Value(code)});
    }

    Ledger ledger;
};

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

TEST_F(Margins, TheTableHoldsTheSalesRowsThenThePurchaseRows) {
    for (int i = 0; i < 10; ++i) ledger.run("INSERT INTO kate (tuotekoodi, OstoVaiMyynti) VALUES ('old', 'X')");
    sale(1, 1, "A");
    sale(1, 2, "B");
    sale(2, 1, "A");
    purchase(1, QDate(2026, 1, 1), "A", "1");
    purchase(2, QDate(2026, 1, 2), "A", "1");
    purchase(3, QDate(2026, 1, 3), "B", "1");
    purchase(4, QDate(2026, 1, 4), "C", "1");
    invoicing::LaskeKatteet(ledger.db, QDate(2026, 3, 1));
    EXPECT_EQ(ledger.column("SELECT OstoVaiMyynti FROM kate ORDER BY ID"),
              (QStringList{"M", "M", "M", "O", "O", "O", "O"}));
    EXPECT_EQ(ledger.column("SELECT ostolaskunro FROM kate WHERE OstoVaiMyynti = 'M' ORDER BY ID"),
              (QStringList{"2", "3", "2"}));
    EXPECT_EQ(ledger.column("SELECT lasku_nro FROM kate WHERE OstoVaiMyynti = 'O' ORDER BY ID"),
              (QStringList{"0", "0", "0", "0"}));
}

struct PriceCase {
    const char* name;
    Value percent, net, cost, vat, gross;
    std::vector<std::tuple<int, QDate, const char*>> purchases;  // key, date, price
    // expected: kateprosentti, entostohinta, ostohinta, netto, kate, yks_hinta
    const char* percentAfter;
    const char* previousCost;
    const char* costAfter;
    const char* netAfter;
    const char* marginAfter;
    const char* grossAfter;
    bool skipped;
};

TEST_F(Margins, RepricingCases) {
    const std::vector<PriceCase> cases = {
        {"a stored percentage drives the price", Value(25.0), Value(m("9")), Value(m("8")), Value(24.0),
         Value(m("1")), {{1, QDate(2026, 1, 1), "10.00"}}, "25", "8", "10", "13.333", "3.333", "16.533",
         false},
        {"a missing percentage is derived first", Value(), Value(m("12")), Value(m("9")), Value(24.0),
         Value(), {{1, QDate(2026, 1, 1), "9.00"}}, "25", "9", "9", "12", "3", "14.88", false},
        {"the latest date gives the price, not the highest key", Value(50.0), Value(m("2")),
         Value(m("1")), Value(), Value(m("7")),
         {{7, QDate(2026, 3, 1), "3.00"}, {6, QDate(2026, 3, 5), "4.00"}}, "50", "1", "4", "8", "4",
         "7", false},
        {"no purchase: nothing but the date", Value(10.0), Value(m("5")), Value(m("4")), Value(24.0),
         Value(m("6.2")), {}, "10", "", "4", "5", "", "6.2", false},
        {"a net price of 0 cannot give a percentage", Value(), Value(m("0")), Value(m("3")),
         Value(24.0), Value(), {{1, QDate(2026, 1, 1), "3.00"}}, "", "", "3", "0", "", "", true},
        {"a percentage of 100 gives no price", Value(100.0), Value(m("3")), Value(m("3")),
         Value(24.0), Value(), {{1, QDate(2026, 1, 1), "3.00"}}, "100", "", "3", "3", "", "", true},
        {"halves go to the even digit", Value(20.0), Value(m("1")), Value(m("1")), Value(),
         Value(), {{1, QDate(2026, 1, 1), "0.0004"}}, "20", "1", "0.0004", "0", "-0.0004", "",
         false},
        {"and up to an even digit", Value(20.0), Value(m("1")), Value(m("1")), Value(), Value(),
         {{1, QDate(2026, 1, 1), "0.0012"}}, "20", "1", "0.0012", "0.002", "0.0008", "", false},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ledger.run("DELETE FROM Tuotteet");
        ledger.run("DELETE FROM ORIVIT");
        ledger.run("DELETE FROM OSTOLASK");
        const QString code = "P'1";
        product(code, c.percent, c.net, c.cost, c.vat, c.gross);
        for (const auto& [key, date, price] : c.purchases) purchase(key, date, code, price);
        const invoicing::KateTulos r = invoicing::LaskeKatteet(ledger.db, QDate(2026, 3, 9));
        EXPECT_EQ(r.ohitetut, c.skipped ? QStringList{code} : QStringList{});
        EXPECT_EQ(ledger.db.openRecordset("SELECT laskentapv FROM Tuotteet").value(0).toDate(),
                  QDate(2026, 3, 9));
        const auto expectMoney = [&](const QString& column, const char* want) {
            const QString stored = field(column, code);
            if (!*want)
                EXPECT_TRUE(stored.isEmpty()) << column.toStdString() << " " << stored.toStdString();
            else
                EXPECT_EQ(amount(column, code), m(want)) << column.toStdString();
        };
        if (*c.percentAfter)
            EXPECT_DOUBLE_EQ(field("kateprosentti", code).toDouble(), QString(c.percentAfter).toDouble());
        else
            EXPECT_TRUE(field("kateprosentti", code).isEmpty());
        expectMoney("entostohinta", c.previousCost);
        expectMoney("ostohinta", c.costAfter);
        expectMoney("Yks_hinta_netto", c.netAfter);
        expectMoney("kate", c.marginAfter);
        expectMoney("Yks_hinta", c.grossAfter);
    }
}

TEST_F(Margins, TheClosingMessageNamesTheSkippedProducts) {
    EXPECT_EQ(invoicing::kateLopetusTeksti({}), "Hinnoittelu- ja katelaskentatietojen päivitys valmis.");
    EXPECT_EQ(invoicing::kateLopetusTeksti({{"A", "B"}}),
              "Hinnoittelu- ja katelaskentatietojen päivitys valmis.\n\nNäitä tuotteita ei "
              "hinnoiteltu (myyntihinta 0 tai kateprosentti 100): A, B");
}

}  // namespace
}  // namespace kx::test
