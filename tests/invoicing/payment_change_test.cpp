// Changing and deleting saved payments.

#include "ledger_fixture.h"

namespace kx::test {
namespace {

using invoicing::MaksuSkeema;
using platform::Money;
using platform::Value;

class PaymentChange : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        ledger.run("INSERT INTO Laskut (Laskunro, Yht_mk, Maksut_mk, Maksamatta, [Laskun tila]) "
                   "VALUES (1, 100, 70, 30, '3')");
    }
    std::int64_t pay(const char* amount, int voucher, const QString& description = {}) {
        ledger.run("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki, Ark_tunnus, Selite) "
                   "VALUES (1, ?, ?, '1910', ?, ?)",
                   {Value(QDate(2026, 11, 5)), Value(*Money::parse(QString::fromLatin1(amount))),
                    Value(voucher), description.isEmpty() ? Value() : Value(description)});
        return ledger.one("SELECT MAX(ID) FROM Maksut").toLongLong();
    }
    QString paymentField(const QString& column, std::int64_t id) {
        return ledger.one("SELECT " + column + " FROM Maksut WHERE ID = ?", {Value(id)});
    }
    Ledger ledger;
    const MaksuSkeema& s = MaksuSkeema::suomi();
};

TEST_F(PaymentChange, DateAccountAndDescription) {
    const std::int64_t id = pay("70", 3);
    QString date = "6.11.2026";
    EXPECT_FALSE(invoicing::MuutaMaksua(ledger.db, s, QString::number(id), date, 2));
    EXPECT_EQ(ledger.db.openRecordset("SELECT Maksupv FROM Maksut").value(0).toDate(), QDate(2026, 11, 6));
    QString account = QString(70, u'9');
    EXPECT_FALSE(invoicing::MuutaMaksua(ledger.db, s, QString::number(id), account, 3));
    EXPECT_EQ(paymentField("Pankki", id), QString(60, u'9'));
    QString description = "  " + QString("abcdefghij").repeated(3) + "  ";
    EXPECT_FALSE(invoicing::MuutaMaksua(ledger.db, s, QString::number(id), description, 5));
    EXPECT_EQ(paymentField("Selite", id), "abcdefghijabcdefghijabcd");
    // The English window stores the description as typed, cut only to its field.
    ledger.run("CREATE TABLE payments (id COUNTER, invoice_id LONG, description TEXT(17))");
    ledger.run("INSERT INTO payments (invoice_id) VALUES (1)");
    QString english = QString("x").repeated(30);
    EXPECT_FALSE(invoicing::MuutaMaksua(ledger.db, MaksuSkeema::english(), "1", english, 5));
    EXPECT_EQ(ledger.one("SELECT description FROM payments"), QString(17, u'x'));
    // Totals are not touched by a change.
    EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut"), Money::fromUnits(70));
}

TEST_F(PaymentChange, AChangeOfAPaymentDeletedElsewhere) {
    QString value = "x";
    EXPECT_TRUE(invoicing::MuutaMaksua(ledger.db, s, "42", value, 5));
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksua (Järj.nro=42) ei löydy!  Maksua ei voi muuttaa");
    EXPECT_EQ(ledger.prompts.last().title, "Maksutietojen haku");
    EXPECT_TRUE(invoicing::MuutaMaksua(ledger.db, s, "1 OR 1=1", value, 5));
}

TEST_F(PaymentChange, DeletingBringsTheTotalsBack) {
    const std::int64_t only = pay("70", 3);
    EXPECT_FALSE(invoicing::PoistaMaksu(ledger.db, s, QString::number(only)));
    EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut"), Money());
    EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut"), Money::fromUnits(100));
    const std::int64_t first = pay("40", 4);
    pay("25", 9);
    EXPECT_FALSE(invoicing::PoistaMaksu(ledger.db, s, QString::number(first)));
    EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut"), Money::fromUnits(25));
    EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut"), Money::fromUnits(75));
    EXPECT_TRUE(invoicing::PoistaMaksu(ledger.db, s, QString::number(first)));
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksua (Järj.nro=" + QString::number(first) +
                                                ") ei löydy!  Maksua ei voi poistaa");
}

// A database that another workstation keeps locked is tried again a few
// times, then the error handler is asked once; leaving it deletes nothing.
TEST_F(PaymentChange, ABusyDatabaseIsRetriedThenHandedToTheErrorHandler) {
    const std::int64_t id = pay("70", 3);
    ledger.elsewhere("BEGIN IMMEDIATE");
    EXPECT_FALSE(invoicing::PoistaMaksu(ledger.db, s, QString::number(id)));
    ledger.elsewhere("ROLLBACK");
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM Maksut"), "1");
    EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut"), Money::fromUnits(70));
}

TEST_F(PaymentChange, HousingAllowanceClearsTheLowestBit) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"3", "ASUMISTUKI", "2"}, {"1", "ASUMISTUKI", "0"}, {"2", "ASUMISTUKI", "2"},
        {"3", "Asumistuki", "3"}, {"", "ASUMISTUKI", "0"},
    };
    for (const auto& [state, description, after] : cases) {
        SCOPED_TRACE(std::string(state) + " " + description);
        ledger.run("UPDATE Laskut SET [Laskun tila] = ?",
                   {*state ? Value(QString::fromLatin1(state)) : Value()});
        const std::int64_t id = pay("10", 1, QString::fromLatin1(description));
        EXPECT_FALSE(invoicing::PoistaMaksu(ledger.db, s, QString::number(id)));
        EXPECT_EQ(ledger.one("SELECT [Laskun tila] FROM Laskut"), QString::fromLatin1(after));
    }
}

}  // namespace
}  // namespace kx::test
