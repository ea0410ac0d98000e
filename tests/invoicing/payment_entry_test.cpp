// Entering a payment: the cell checks of both windows, the proposals, the
// questions and the save.

#include "ledger_fixture.h"

namespace kx::test {
namespace {

using invoicing::MaksuRivi;
using invoicing::MaksuSkeema;
using invoicing::RiviYmparisto;
using invoicing::ViimeisinTosite;
using platform::Money;
using platform::Value;
namespace answer = platform::ui::answer;
namespace style = platform::ui::style;

class PaymentEntry : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        english = GetParam();
        ASSERT_TRUE(ledger.open(Backend::SQLite, english ? "INVOI" : "LASKU"));
        s = &(english ? MaksuSkeema::english() : MaksuSkeema::suomi());
        invoice(1001, "100.00", "0");
        invoice(1002, "50.00", "50.00");
        ledger.run(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1002, 50, 4)")
                       .arg(invoicing::q(s->maksut), invoicing::q(s->maksunLasku),
                            invoicing::q(s->maksu), invoicing::q(s->tosite)));
    }
    // The English texts as the translation shows them: each piece followed
    // by a blank.
    QString shown(const QString& text) { return english ? text + u' ' : text; }
    void invoice(int number, const char* total, const char* paid) {
        const Money t = *Money::parse(QString::fromLatin1(total));
        const Money p = *Money::parse(QString::fromLatin1(paid));
        ledger.run(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                       .arg(invoicing::q(s->laskut), invoicing::q(s->laskunro), invoicing::q(s->paivays),
                            invoicing::q(s->yhteensa), invoicing::q(s->maksettu),
                            invoicing::q(s->maksamatta)),
                   {Value(number), Value(QDate(2026, 11, 1)), Value(t), Value(p), Value(t - p)});
    }
    Money invoiceField(const QString& column, int number) {
        return ledger.money(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(invoicing::q(column), invoicing::q(s->laskut),
                                     invoicing::q(s->laskunro)),
                            {Value(number)});
    }
    QString today(int days = 0) { return QDate::currentDate().addDays(days).toString("d.M.yyyy"); }
    MaksuRivi row(const QString& invoice, const QString& amount, const QString& voucher = "5") {
        return MaksuRivi{invoice, today(), "1910", voucher, "", amount};
    }

    bool english = false;
    Ledger ledger;
    const MaksuSkeema* s = nullptr;
};

struct CellCase {
    int column;
    const char* text;
    bool accepted;
    const char* normalised;  // nullptr: unchanged
    const char* finnish;     // message, "" none
    const char* englishMessage;
    int only = 0;            // 0 both windows, 1 Finnish only, 2 English only
};

TEST_P(PaymentEntry, CellChecks) {
    const std::vector<CellCase> cases = {
        {1, "", false, nullptr, "Laskunumero puuttuu.", "Invoice number is missing."},
        {1, "999", false, nullptr, "Laskua '999' ei löydy.", "Invoice not found."},
        {1, "12abc", false, nullptr, "Laskua '12abc' ei löydy.", "Invoice not found."},
        {1, "1001", true, nullptr, "", ""},
        {2, "", false, nullptr, "Päiväys puuttuu.", "Date is missing."},
        {3, "0123", true, "123", "", ""},
        {3, "0", false, nullptr, "Pankkitili (tilinumero kirjanpidossa) puuttuu.", "", 1},
        {3, "0", true, "", "", "", 2},
        {3, "12abc", false, nullptr, "Pankkitili (tilinumero kirjanpidossa) puuttuu.", "", 1},
        {4, "", false, nullptr, "Tositenumero puuttuu.", "Voucher number is missing."},
        {4, "0", false, nullptr, "Tositenumero 0 virheellinen.", "Voucher number is incorrect."},
        {4, "12abc", false, nullptr, "Tositenumero 12abc virheellinen.", "Voucher number is incorrect."},
        {4, "99999999", true, nullptr, "", "", 1},
        {4, "100000000", false, nullptr, "Tositenumero 100000000 virheellinen.", "", 1},
        {4, "999999", true, nullptr, "", "", 2},
        {4, "1000000", false, nullptr, "", "Voucher number is incorrect.", 2},
        {5, "mitä vain", true, nullptr, "", ""},
        {6, "99999999", true, nullptr, "", "", 1},
        {6, "100000000", false, nullptr, "Maksu 100000000 virheellinen", "", 1},
        {6, "9999999", true, nullptr, "", "", 2},
        {6, "10000000", false, nullptr, "", "Payment amount is incorrect", 2},
        {6, "-5,00", true, nullptr, "", ""},
        {6, "0", true, nullptr, "Maksu 0 e.  Virhe.", "Payment amount is incorrect"},
        {6, "12abc", false, nullptr, "Maksu 12abc virheellinen", "Payment amount is incorrect"},
    };
    for (const CellCase& c : cases) {
        if ((c.only == 1 && english) || (c.only == 2 && !english)) continue;
        SCOPED_TRACE(std::to_string(c.column) + " '" + c.text + "'");
        ledger.prompts.clear();
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(invoicing::TarkistaSolu(ledger.db, *s, c.column, text, RiviYmparisto{}), c.accepted);
        if (c.normalised) {
            EXPECT_EQ(text, QString::fromUtf8(c.normalised));
        }
        const QString message = QString::fromUtf8(english ? c.englishMessage : c.finnish);
        if (message.isEmpty()) {
            EXPECT_TRUE(ledger.prompts.shown().empty()) << ledger.prompts.last().prompt.toStdString();
        } else {
            ASSERT_EQ(ledger.prompts.shown().size(), 1u);
            EXPECT_EQ(ledger.prompts.last().prompt, shown(message));
            EXPECT_EQ(ledger.prompts.last().title, english ? "Payment entry" : "Maksujen kirjaus");
        }
    }
    // A valid date comes back in the short date form.
    QString date = QDate::currentDate().toString("dd.MM.yyyy");
    EXPECT_TRUE(invoicing::TarkistaSolu(ledger.db, *s, 2, date, RiviYmparisto{}));
    EXPECT_EQ(date, today());
}

// After saving voucher 500, voucher 499 on row 1 of a fresh grid asks; on
// row 2 it does not.
TEST_P(PaymentEntry, TheVoucherQuestionAfterSaving500) {
    MaksuRivi first = row("1001", "10,00", "500");
    const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, first, RiviYmparisto{});
    ASSERT_TRUE(saved.tallennettu);
    RiviYmparisto fresh{1, 1, saved.tosite};
    QString voucher = "499";
    ledger.prompts.answer(answer::No);
    EXPECT_FALSE(invoicing::TarkistaSolu(ledger.db, *s, 4, voucher, fresh));
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.last().prompt,
              english ? "Latest voucher number is 500 Do you want to use number 499? "
                      : "Viimeisin tositenumero 500.  Käytätkö tositenumeroa 499?");
    ledger.prompts.answer(answer::Yes);
    EXPECT_TRUE(invoicing::TarkistaSolu(ledger.db, *s, 4, voucher, fresh));
    ledger.prompts.clear();
    EXPECT_TRUE(invoicing::TarkistaSolu(ledger.db, *s, 4, voucher, RiviYmparisto{2, 2, 500}));
    EXPECT_TRUE(ledger.prompts.shown().empty());
}

TEST_P(PaymentEntry, RowOneAndRowThreeProposals) {
    MaksuRivi one{"1001", "", "", "", "", ""};
    const auto r1 = invoicing::PaataSolunMuokkaus(ledger.db, *s, 1, one, nullptr, {1, 1, 0},
                                                  ViimeisinTosite{"1.12.2026", "1910", "41"});
    EXPECT_FALSE(r1.hylatty);
    EXPECT_EQ(one.maksupv, "2.12.2026");
    EXPECT_EQ(one.tili, "1910");
    EXPECT_EQ(one.tosite, "42");
    EXPECT_EQ(one.maksu, "100,00");

    MaksuRivi empty{"1001", "", "", "", "", ""};
    invoicing::PaataSolunMuokkaus(ledger.db, *s, 1, empty, nullptr, {1, 1, 0}, ViimeisinTosite{});
    EXPECT_EQ(empty.maksupv, today());
    EXPECT_EQ(empty.tili, "");
    EXPECT_EQ(empty.tosite, "1");

    const MaksuRivi two{"1002", "3.12.2026", "1920", "43", "pankki", "5,00"};
    MaksuRivi three{"1001", "", "", "", "", "1,00"};
    invoicing::PaataSolunMuokkaus(ledger.db, *s, 1, three, &two, {3, 3, 0}, ViimeisinTosite{});
    EXPECT_EQ(three.maksupv, "3.12.2026");
    EXPECT_EQ(three.tili, "1920");
    EXPECT_EQ(three.tosite, "43");
    EXPECT_EQ(three.selite, "pankki");
    EXPECT_EQ(three.maksu, "100,00");
}

// An invoice paid in full asks first, No being the default; Yes proposes an
// amount of 0, which the save refuses.
TEST_P(PaymentEntry, TheAlreadyPaidQuestion) {
    MaksuRivi paid{"1002", "", "", "", "", ""};
    ledger.prompts.answer(answer::No);
    EXPECT_TRUE(invoicing::PaataSolunMuokkaus(ledger.db, *s, 1, paid, nullptr, {1, 1, 0},
                                              ViimeisinTosite{today(-1), "1910", "4"})
                    .hylatty);
    EXPECT_EQ(ledger.prompts.last().prompt,
              english ? "The invoice is already paid! Do you want to enter a payment with this "
                        "invoice number? "
                      : "Lasku 1002 on kokonaan maksettu!  Kirjataanko maksu tällä laskunumerolla?");
    EXPECT_EQ(ledger.prompts.last().style, style::YesNo + style::DefaultButton2 + style::Information);
    ledger.prompts.answer(answer::Yes);
    EXPECT_FALSE(invoicing::PaataSolunMuokkaus(ledger.db, *s, 1, paid, nullptr, {1, 1, 0},
                                               ViimeisinTosite{today(-1), "1910", "4"})
                     .hylatty);
    EXPECT_EQ(paid.maksu, "0,00");
    ledger.prompts.clear();
    const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, paid, RiviYmparisto{});
    EXPECT_FALSE(saved.tallennettu);
    EXPECT_EQ(saved.virheSarake, 6);
    ASSERT_EQ(ledger.prompts.shown().size(), 2u);
    EXPECT_EQ(ledger.prompts.shown()[0].prompt, shown(english ? "Payment amount is incorrect" : "Maksu 0 e.  Virhe."));
    EXPECT_EQ(ledger.prompts.shown()[1].prompt, shown(english ? "Cannot save payment." : "Maksu 0 e.  Ei voi tallentaa."));
    EXPECT_EQ(ledger.prompts.shown()[1].style, style::OkOnly);
}

// Two payments of 40.00 and 60.00; the second row's parsed values are
// what is stored.
TEST_P(PaymentEntry, SavesWithTheParsedValues) {
    MaksuRivi a = row("1001", "40,00");
    ASSERT_TRUE(invoicing::TallennaMaksurivi(ledger.db, *s, a, RiviYmparisto{}).tallennettu);
    EXPECT_EQ(invoiceField(s->maksettu, 1001), Money::fromUnits(40));
    EXPECT_EQ(invoiceField(s->maksamatta, 1001), Money::fromUnits(60));
    MaksuRivi b = row(" 1001 ", " 60,00 ", "0006");
    b.tili = "01910";
    const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, b, RiviYmparisto{});
    ASSERT_TRUE(saved.tallennettu);
    EXPECT_EQ(saved.tosite, 6);
    EXPECT_EQ(invoiceField(s->maksamatta, 1001), Money());
    const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(invoicing::q(s->maksut), invoicing::q(s->maksuId));
    EXPECT_EQ(ledger.one("SELECT " + invoicing::q(s->tili) + where, {Value(saved.id)}), "1910");
    EXPECT_EQ(ledger.one("SELECT " + invoicing::q(s->tosite) + where, {Value(saved.id)}), "6");
    EXPECT_EQ(ledger.money("SELECT " + invoicing::q(s->maksu) + where, {Value(saved.id)}), Money::fromUnits(60));
}

// A save whose insert fails rolls back: the invoice and the row stay as
// they were, and the error handler was asked.
TEST_P(PaymentEntry, AFailedInsertLeavesTheInvoiceAsItWas) {
    ledger.elsewhere(QStringLiteral("CREATE TRIGGER no_payments BEFORE INSERT ON %1 BEGIN SELECT "
                                    "RAISE(ABORT, 'locked by test'); END")
                         .arg(s->maksut));
    MaksuRivi a = row("1001", "40,00");
    const MaksuRivi before = a;
    const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, a, RiviYmparisto{});
    EXPECT_FALSE(saved.tallennettu);
    EXPECT_EQ(saved.virheSarake, 1);
    EXPECT_EQ(a.maksu, before.maksu);
    EXPECT_EQ(invoiceField(s->maksettu, 1001), Money());
    EXPECT_EQ(invoiceField(s->maksamatta, 1001), Money::fromUnits(100));
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM " + invoicing::q(s->maksut) + " WHERE " +
                             invoicing::q(s->maksunLasku) + " = 1001"),
              "0");
    EXPECT_EQ(ledger.prompts.shown().size(), 1u);
}

// The Finnish look-up mends a stored paid total that disagrees with the
// payments; the English one only shows.
TEST_P(PaymentEntry, TheLookUpMendsAPaidTotal) {
    ledger.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1001, 30)")
                   .arg(invoicing::q(s->maksut), invoicing::q(s->maksunLasku), invoicing::q(s->maksu)));
    const auto shown = invoicing::NaytaRivinLasku(ledger.db, *s, "1001");
    EXPECT_TRUE(shown.loytyi);
    EXPECT_EQ(shown.yhteensa, Money::fromUnits(100));
    EXPECT_EQ(invoiceField(s->maksettu, 1001), english ? Money() : Money::fromUnits(30));
    EXPECT_EQ(shown.maksamatta, english ? Money::fromUnits(100) : Money::fromUnits(70));
    EXPECT_FALSE(invoicing::NaytaRivinLasku(ledger.db, *s, "77").loytyi);
}

INSTANTIATE_TEST_SUITE_P(Windows, PaymentEntry, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "InvPaymentEntry" : "Makskir1";
                         });

}  // namespace
}  // namespace kx::test
