// "paivita" on a sales invoice of the register window: the checks, the
// payment date and the posting through the cash payment that invoicing
// installs.

#include "ledger_fixture.h"

#include "core/settings_texts.h"
#include "invoicing/payments/payments_openers.h"
#include "register/actions/invoice_payment.h"

namespace kx::test {
namespace {

using platform::Value;
using platform::ui::answer::No;
using platform::ui::answer::Yes;

const QString kTitle = QStringLiteral("Maksusuorituksen kirjaus laskulle");

reg::PaymentEntryFields fields(const QString& total, const QString& unpaid, const QString& due,
                               const QString& date = QStringLiteral("1.12.2026")) {
    reg::PaymentEntryFields f;
    const reg::PaymentEntryColumns c = reg::paymentEntryColumns(false);
    reg::collectPaymentField(f, c, QStringLiteral("Laskunro"), QStringLiteral("5"));
    reg::collectPaymentField(f, c, QStringLiteral("Paivays"), date);
    reg::collectPaymentField(f, c, QStringLiteral("Erapv"), due);
    reg::collectPaymentField(f, c, QStringLiteral("Yht_mk"), total);
    reg::collectPaymentField(f, c, QStringLiteral("Maksut_mk"), QStringLiteral("0"));
    reg::collectPaymentField(f, c, QStringLiteral("Maksamatta"), unpaid);
    return f;
}

class RegisterPaymentEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        invoicing::registerPaymentOpeners();
        ledger.run("INSERT INTO Yhtio (Nimi, MaksujenKPTili) VALUES ('Oy', '1910')");
        ledger.run("INSERT INTO Laskut (Laskunro, Paivays, Erapv, Yht_mk, Maksut_mk, Maksamatta) "
                   "VALUES (5, #12/1/2026#, #12/15/2026#, 150, 0, 150)");
    }
    QString payments() { return ledger.one("SELECT COUNT(*) FROM Maksut"); }
    Ledger ledger;
};

TEST_F(RegisterPaymentEntry, RefusalsAndQuestions) {
    struct Case {
        const char* name;
        reg::PaymentEntryFields fields;
        std::vector<std::optional<QString>> typed;  // the payment date answers
        std::vector<int> answers;
        QStringList shown;
        bool posted;
    };
    const QString late = QStringLiteral(
        "Maksupäivä 15.1.2027 poikkeaa eräpäivästä yli 30 päivää\n\nKirjataanko laskun maksu tälle päivälle?");
    const Case cases[] = {
        {"a total of 0", fields("0", "0", "15.12.2026"), {}, {},
         {"Maksua ei voi kirjata, koska laskun summa = 0."}, false},
        {"an empty total reads 0", fields("", "150", "15.12.2026"), {}, {},
         {"Maksua ei voi kirjata, koska laskun summa = 0."}, false},
        {"nothing unpaid", fields("150", "0", "15.12.2026"), {}, {},
         {"Maksua ei voi kirjata, koska laskun maksamaton määrä = 0."}, false},
        {"a partial payment", fields("150", "100", "15.12.2026"), {}, {},
         {"Maksua ei kirjata tässä yhteydessä, koska laskulle on jo kirjattu osasuoritus."}, false},
        {"a bad due date", fields("150", "150", "32.12.2026"), {}, {},
         {"Maksua ei voi kirjata, koska laskun päiväys tai eräpäivä on virheellinen."}, false},
        {"a bad invoice date", fields("150", "150", "15.12.2026", "x"), {}, {},
         {"Maksua ei voi kirjata, koska laskun päiväys tai eräpäivä on virheellinen."}, false},
        {"cancel at the payment date", fields("150", "150", "15.12.2026"), {std::nullopt}, {},
         {"Laskun maksupäivä"}, false},
        {"an invalid payment date", fields("150", "150", "15.12.2026"), {QStringLiteral("31.2.2026")}, {},
         {"Laskun maksupäivä", "Päiväys virheellinen"}, false},
        {"31 days: No posts nothing", fields("150", "150", "15.12.2026"), {QStringLiteral("15.1.2027")}, {No},
         {"Laskun maksupäivä", late}, false},
        {"31 days: Yes posts", fields("150", "150", "15.12.2026"), {QStringLiteral("15.1.2027")}, {Yes},
         {"Laskun maksupäivä", late, "Lasku 5 kirjattu maksetuksi. Tositenumero 1"}, true},
        {"30 days: no question", fields("150", "150", "15.12.2026"), {QStringLiteral("14.1.2027")}, {},
         {"Laskun maksupäivä", "Lasku 5 kirjattu maksetuksi. Tositenumero 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledger.run("DELETE FROM Maksut");
        ledger.run("UPDATE Laskut SET Maksut_mk = 0, Maksamatta = 150");
        ledger.prompts.clear();
        for (const auto& t : c.typed) ledger.prompts.type(t);
        for (int a : c.answers) ledger.prompts.answer(a);
        const reg::PaymentEntryResult r = reg::KirjaaLaskunMaksu(ledger.db, false, c.fields);
        QStringList shown;
        for (const auto& s : ledger.prompts.shown()) {
            shown << s.prompt;
            EXPECT_EQ(s.title, kTitle);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(r.posted, c.posted);
        EXPECT_EQ(payments(), c.posted ? "1" : "0");
    }
}

TEST_F(RegisterPaymentEntry, APostingWritesOnePaymentAndASecondPressStopsAtNothingUnpaid) {
    ledger.prompts.type(QStringLiteral("15.12.2026"));
    const reg::PaymentEntryResult r =
        reg::KirjaaLaskunMaksu(ledger.db, false, fields("150,00", "150,00", "15.12.2026"));
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(r.tosite, 1);
    EXPECT_EQ(payments(), "1");
    EXPECT_EQ(ledger.one("SELECT Maksut_mk & '|' & Maksamatta FROM Laskut WHERE Laskunro = 5"), "150|0");

    // The window shows the stored totals after the posting.
    ledger.prompts.clear();
    reg::PaymentEntryFields stored = fields("150", "0", "15.12.2026");
    EXPECT_FALSE(reg::KirjaaLaskunMaksu(ledger.db, false, stored).posted);
    EXPECT_EQ(ledger.prompts.last().prompt,
              QStringLiteral("Maksua ei voi kirjata, koska laskun maksamaton määrä = 0."));
    EXPECT_EQ(payments(), "1");
}

TEST_F(RegisterPaymentEntry, AFormWithoutARequiredFieldEndsWithoutAMessage) {
    reg::PaymentEntryFields f = fields("150", "150", "15.12.2026");
    f.maksettu.reset();
    EXPECT_FALSE(reg::KirjaaLaskunMaksu(ledger.db, false, f).posted);
    EXPECT_TRUE(ledger.prompts.shown().empty());
}

TEST_F(RegisterPaymentEntry, TheWebShopOfferIsOffUnlessTheCompanyTurnsItOn) {
    EXPECT_FALSE(reg::webShopPaymentsOffered());
    core::TallennaTiedostoAsetus(core::TyoKansio + core::YhtionTiedosto("Verkkokauppa.txt"),
                                 "KirjaaKateismaksut", "1");
    EXPECT_TRUE(reg::webShopPaymentsOffered());
    // Cancel, nothing or 0 goes on with the invoice on screen.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(""),
                                                 std::optional<QString>("0 kpl")}) {
        ledger.prompts.clear();
        ledger.prompts.type(answer);
        EXPECT_FALSE(reg::offerWebShopPayments(ledger.db, "5"));
        ASSERT_EQ(ledger.prompts.shown().size(), 1u);
        EXPECT_EQ(ledger.prompts.last().prompt, "Laskunumero, mistä alkaen kirjataan");
        EXPECT_EQ(ledger.prompts.last().title, "Verkkokaupan käteismaksujen kirjaus.");
    }
    // A number runs the web shop's cash payments from it; invoice 5 is no
    // shop invoice, so none is posted and the run ends the entry.
    ledger.prompts.clear();
    ledger.prompts.type(QString("5"));
    EXPECT_TRUE(reg::offerWebShopPayments(ledger.db, "5"));
    ASSERT_EQ(ledger.prompts.shown().size(), 2u);
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksuja löytyi ja kirjattiin 0 kpl.");
    EXPECT_EQ(ledger.prompts.last().title, "Verkkokauppamaksujen kirjaus");
    EXPECT_EQ(payments(), "0");
}

}  // namespace
}  // namespace kx::test
