// The payment windows: the entry window's road of one payment, its
// vouchers and deletes, the bulk window's list and selection, and the
// dispatcher's targets. Under xvfb-run with KX_SCREENSHOT_DIR set the
// windows are also saved as images for a person to look at.

#include "common/grid_typing.h"
#include "common/key_steps.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "dispatch/openers.h"
#include "invoicing/payments/payments_bulk_window.h"
#include "invoicing/payments/payments_openers.h"
#include "invoicing/payments/payments_window.h"
#include "ledger_fixture.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

namespace kx::test {
namespace {

using platform::Money;
using platform::Value;
using platform::grid::EditModeEvent;
using platform::grid::LeaveCellEvent;
namespace answer = platform::ui::answer;

void keepPicture(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.resize(1000, 560);
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

class PaymentWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        ledger.run("INSERT INTO Yhtio (Nimi) VALUES ('Demo Oy')");
        ledger.run("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (7, 'Asiakas Oy')");
        for (const auto& [n, total] :
             std::vector<std::pair<int, int>>{{1001, 100}, {1002, 60}, {1003, -20}})
            ledger.run(
                "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Maksut_mk, "
                "Maksamatta) VALUES (?, 7, ?, ?, ?, 0, ?)",
                {Value(n), Value(QDate(2026, 12, 1)), Value(QDate(2026, 12, n - 990)),
                 Value(Money::fromUnits(total)), Value(Money::fromUnits(total))});
    }
    // Types a cell and ends its editing, as the grid reports it.
    static void type(invoicing::MaksunKirjausIkkuna& w, int col, int row, const QString& text) {
        w.Spread1->setText(col, row, text);
        w.Spread1->events().editMode(EditModeEvent{col, row, false, true});
    }
    static bool leave(invoicing::MaksunKirjausIkkuna& w, int row, int newRow) {
        LeaveCellEvent e{6, row, 1, newRow, false};
        w.Spread1->events().leaveCell(e);
        return !e.cancel;
    }
    Ledger ledger;
};

TEST_F(PaymentWindows, OnePaymentIsTypedProposedAndSavedWhenTheCursorLeavesTheRow) {
    invoicing::Makskir1 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Maksujen kirjaus");
    EXPECT_EQ(w.Panel3D7->text(), "Demo Oy");
    EXPECT_EQ(w.Panel3D2[1]->text(), "");
    type(w, 1, 1, "1001");
    EXPECT_EQ(w.Spread1->text(4, 1), "1");
    EXPECT_EQ(w.Spread1->text(2, 1), QDate::currentDate().toString("d.M.yyyy"));
    EXPECT_EQ(w.Text1[3]->text(), "Asiakas Oy");
    EXPECT_EQ(w.Text1[5]->text(), "100,00");
    w.Spread1->setText(3, 1, "1910");
    w.Spread1->setText(6, 1, "40,00");
    EXPECT_TRUE(leave(w, 1, 2));
    EXPECT_TRUE(w.Spread1->isLocked(1, 1));
    EXPECT_FALSE(w.Spread1->text(0, 1).isEmpty());
    EXPECT_EQ(w.Panel3D2[1]->text(), "1");
    EXPECT_EQ(w.Panel3D4->text(), "40,00");
    EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1001"),
              Money::fromUnits(60));
    // Row 2 copies row 1; leaving it with a zero amount keeps it unsaved.
    type(w, 1, 2, "1002");
    EXPECT_EQ(w.Spread1->text(3, 2), "1910");
    keepPicture(w, "Makskir1.png");
    w.Spread1->setText(6, 2, "0");
    ledger.prompts.clear();
    EXPECT_FALSE(leave(w, 2, 3));
    EXPECT_FALSE(w.Spread1->isLocked(1, 2));
    EXPECT_EQ(ledger.prompts.last().prompt, "Maksu 0 e.  Ei voi tallentaa.");
    // Closing with the unsaved row asks; No keeps the window.
    w.Spread1->setActiveCell(2, 2);
    ledger.prompts.answer(answer::No);
    EXPECT_FALSE(w.close());
    w.Spread1->setText(6, 2, "");
    w.Spread1->setText(1, 2, "");
    for (int c = 2; c <= 5; ++c) w.Spread1->setText(c, 2, "");
}

TEST_F(PaymentWindows, VouchersAreSteppedThroughFoundAndDeleted) {
    for (const auto& [invoice, voucher, amount] :
         std::vector<std::tuple<int, int, int>>{{1001, 5, 10}, {1002, 5, 20}, {1001, 7, 30}})
        ledger.run(
            "INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki, Ark_tunnus) "
            "VALUES (?, ?, ?, '1910', ?)",
            {Value(invoice), Value(QDate(2026, 12, 2)), Value(Money::fromUnits(amount)),
             Value(voucher)});
    ledger.run("UPDATE Laskut SET Maksut_mk = 40, Maksamatta = 60 WHERE Laskunro = 1001");
    ledger.run("UPDATE Laskut SET Maksut_mk = 20, Maksamatta = 40 WHERE Laskunro = 1002");
    invoicing::Makskir1 w;
    w.Form_Load();
    EXPECT_EQ(w.Panel3D2[1]->text(), "7");
    w.SSCommand_Edellinen_Click();  // from an empty grid: the last voucher
    EXPECT_EQ(w.Spread1->text(4, 1), "7");
    w.SSCommand_Edellinen_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 2);
    EXPECT_EQ(w.Panel3D4->text(), "30,00");
    w.SSCommand_Edellinen_Click();  // on the first: nothing changes
    EXPECT_EQ(w.Spread1->text(4, 1), "5");
    w.SSCommand_Seuraava_Click();
    EXPECT_EQ(w.Spread1->text(4, 1), "7");
    w.SSCommand_Seuraava_Click();  // past the last: a new voucher
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);
    // The find by invoice steps through its vouchers and wraps.
    w.txtHae->setText("1001");
    w.SSCommand_Etsi_Click();
    EXPECT_EQ(w.Spread1->text(4, 1), "5");
    w.SSCommand_Etsi_Click();
    EXPECT_EQ(w.Spread1->text(4, 1), "7");
    w.SSCommand_Etsi_Click();
    EXPECT_EQ(w.Spread1->text(4, 1), "5");
    w.txtHae->setText("12abc");
    w.SSCommand_Etsi_Click();
    EXPECT_EQ(ledger.prompts.last().prompt, "Laskunumeroa 12abc ei löydy!");
    // F3 with a voucher nobody has.
    ledger.prompts.type(QStringLiteral("6"));
    w.EtsiMaksutosite();
    EXPECT_EQ(ledger.prompts.last().prompt, "Tositetta 6 ei löydy!");
    EXPECT_EQ(w.Spread1->text(4, 1), "5");
    // Deleting the first payment of voucher 5.
    w.Spread1->setActiveCell(1, 1);
    ledger.prompts.answer(answer::Yes);
    w.SSCommand_Poista_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 1);
    EXPECT_EQ(w.Spread1->text(1, 1), "1002");
    EXPECT_EQ(ledger.money("SELECT Maksut_mk FROM Laskut WHERE Laskunro = 1001"),
              Money::fromUnits(30));
    // F2 on the description of a saved payment.
    w.Spread1->setActiveCell(5, 1);
    ledger.prompts.type(QStringLiteral("Pankki"));
    w.muutaSolua();
    EXPECT_EQ(w.Spread1->text(5, 1), "Pankki");
    EXPECT_EQ(ledger.one("SELECT Selite FROM Maksut WHERE Lasku_nro = 1002"), "Pankki");
}

TEST_F(PaymentWindows, TheEnglishDeleteKeepsTheRowForCorrection) {
    Ledger english;
    ASSERT_TRUE(english.open(Backend::SQLite, "INVOI"));
    english.run("INSERT INTO company (Name) VALUES ('Demo Ltd')");
    english.run("INSERT INTO customers (customer_id, name) VALUES (3, 'Customer Ltd')");
    english.run(
        "INSERT INTO invoices (invoice_id, customer_id, [date], total_incl_vat, payments_total, "
        "unpaid) VALUES (501, 3, ?, 80, 30, 50)",
        {Value(QDate(2026, 12, 1))});
    english.run(
        "INSERT INTO payments (invoice_id, [date], payment, account, receipt) VALUES (501, ?, 30, "
        "'1900', 3)",
        {Value(QDate(2026, 12, 3))});
    invoicing::InvPaymentEntry w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Payment entry");
    EXPECT_EQ(w.Panel3D7->text(), "Demo Ltd  ");
    EXPECT_EQ(w.txtHae, nullptr);
    w.SSCommand_Viimeinen_Click();
    EXPECT_EQ(w.Spread1->text(1, 1), "501");
    w.Spread1->setActiveCell(1, 1);
    keepPicture(w, "InvPaymentEntry.png");
    english.prompts.answer(answer::Yes);
    w.SSCommand_Poista_Click();
    EXPECT_FALSE(w.Spread1->isLocked(1, 1));
    EXPECT_EQ(w.Spread1->text(1, 1), "501");
    EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Delete row");
    EXPECT_EQ(english.one("SELECT COUNT(*) FROM payments"), "0");
    EXPECT_EQ(english.money("SELECT unpaid FROM invoices"), Money::fromUnits(80));
    w.SSCommand_Poista_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);
    EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Delete payment");
}

// A payment deleted in the English window stood in the grid for
// correction and was stored again as a new payment by the first or last
// voucher button, or by closing the window, so it could never be deleted;
// nor could an amount be corrected. The deleted payment stays deleted until
// its row is typed into: then leaving the row stores the corrected payment.
TEST_F(PaymentWindows, AnEnglishDeletedPaymentStaysDeletedUnlessItIsCorrected) {
    Ledger english;
    ASSERT_TRUE(english.open(Backend::SQLite, "INVOI"));
    english.run("INSERT INTO company (Name) VALUES ('Demo Ltd')");
    english.run("INSERT INTO customers (customer_id, name) VALUES (3, 'Customer Ltd')");
    english.run(
        "INSERT INTO invoices (invoice_id, customer_id, [date], total_incl_vat, "
        "payments_total, unpaid) VALUES (1001, 3, ?, 506, 506, 0)",
        {Value(QDate(2026, 12, 1))});
    for (const auto& [voucher, amount] : std::vector<std::pair<int, int>>{{1, 6}, {2, 500}})
        english.run(
            "INSERT INTO payments (invoice_id, [date], payment, account, receipt) "
            "VALUES (1001, ?, ?, '1910', ?)",
            {Value(QDate(2026, 12, 3)), Value(Money::fromUnits(amount)), Value(voucher)});
    const auto stored = [&english] {
        QStringList out;
        for (platform::db::Recordset rs =
                 english.db.openRecordset("SELECT receipt, payment FROM payments ORDER BY id",
                                          platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText() + u'|' + rs.value(1).toMoney().toText(2);
        return out;
    };
    {
        invoicing::InvPaymentEntry w;
        w.Form_Load();
        ASSERT_TRUE(activate(w));
        const QMap<QString, QWidget*> tools{{"First", w.SSCommand_Alkuun},
                                            {"Last", w.SSCommand_Viimeinen},
                                            {"Delete", w.SSCommand_Poista}};
        playSteps({"<Last>"}, tools);
        ASSERT_EQ(w.Spread1->text(6, 1), "500,00");
        clickCell(*w.Spread1, 1, 1);
        english.prompts.answer(answer::Yes);
        playSteps({"<Delete>"}, tools);
        EXPECT_EQ(english.prompts.last().prompt.trimmed(),
                  "This action deletes the payment. Continue?");
        EXPECT_EQ(stored(), QStringList{"1|6.00"});
        EXPECT_EQ(w.Spread1->text(6, 1), "500,00");  // kept for correction
        EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Delete row");
        playSteps({"<First>", "<Last>"}, tools);
        EXPECT_EQ(stored(), QStringList{"1|6.00"});
        EXPECT_EQ(w.Spread1->text(4, 1), "1");
        EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Delete payment");

        // Voucher 1's 6.00 corrected to 60: deleted, its amount typed over,
        // Enter leaves the row.
        clickCell(*w.Spread1, 1, 1);
        english.prompts.answer(answer::Yes);
        playSteps({"<Delete>"}, tools);
        EXPECT_TRUE(stored().isEmpty());
        clickCell(*w.Spread1, 6, 1);
        playSteps({"60\n"});
        EXPECT_EQ(stored(), QStringList{"1|60.00"});
        EXPECT_TRUE(w.Spread1->isLocked(1, 1));
        EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Delete payment");
        EXPECT_EQ(english.money("SELECT unpaid FROM invoices"), Money::fromUnits(446));

        // Deleted once more and the window closed: nothing asked, nothing
        // stored again.
        clickCell(*w.Spread1, 1, 1);
        english.prompts.answer(answer::Yes);
        playSteps({"<Delete>"}, tools);
        english.prompts.clear();
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(english.prompts.shown().empty()) << english.prompts.last().prompt.toStdString();
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(english.money("SELECT unpaid FROM invoices"), Money::fromUnits(506));
}

// A row left by closing the window was stored with an amount nobody typed:
// the invoice's open amount proposed with the invoice number (a refund, for
// a credit note), or the amount the user had just emptied, or the proposed
// amount typed over and then given up with Esc. Such a row is
// asked about as incomplete, in both twins; an amount the user typed is
// stored without a question.
struct CloseCase {
    const char* name;
    QStringList keys;
    QStringList amountKeys;  // typed after a double click on the amount
    std::vector<int> answers;
    QStringList prompts;
    bool closed;
    QString stored;  // the amount stored, or empty
};

template <class Window>
void closeRows(Ledger& l, const std::vector<CloseCase>& cases, const QStringList& reset,
               const QString& amounts) {
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : reset) l.run(sql);
        Window w;
        w.Form_Load();
        ASSERT_TRUE(activate(w));
        clickCell(*w.Spread1, 1, 1);
        playSteps(c.keys);
        if (!c.amountKeys.isEmpty()) {
            clickCell(*w.Spread1, 6, 1);
            QTest::mouseDClick(w.Spread1->viewport(), Qt::LeftButton, Qt::NoModifier,
                               w.Spread1->cellRect(6, 1).center() - w.Spread1->viewport()->pos());
            QApplication::processEvents();
            ASSERT_TRUE(w.Spread1->isEditing());
            playSteps(c.amountKeys);
        }
        l.prompts.clear();
        for (int a : c.answers) l.prompts.answer(a);
        EXPECT_EQ(w.close(), c.closed);
        QStringList shown;
        for (const auto& m : l.prompts.shown()) shown << m.prompt.trimmed();
        EXPECT_EQ(shown, c.prompts);
        EXPECT_EQ(l.column(amounts), c.stored.isEmpty() ? QStringList() : QStringList{c.stored});
        if (!c.closed) {
            EXPECT_EQ(w.Spread1->activeColumn(), 6);
            l.prompts.answer(answer::Yes);
            EXPECT_TRUE(w.close());
        }
    }
}

TEST_F(PaymentWindows, AnEnglishRowClosedWithoutATypedAmountIsAskedAbout) {
    Ledger english;
    ASSERT_TRUE(english.open(Backend::SQLite, "INVOI"));
    english.run("INSERT INTO company (Name) VALUES ('Demo Ltd')");
    english.run("INSERT INTO customers (customer_id, name) VALUES (3, 'Customer Ltd')");
    english.run(
        "INSERT INTO invoices (invoice_id, customer_id, [date], total_incl_vat, "
        "payments_total, unpaid) VALUES (1003, 3, ?, -200.8, 0, -200.8)",
        {Value(QDate(2026, 12, 1))});
    const QString ask =
        "Payment entry row is incomplete. Do you want to close without saving the data?";
    closeRows<invoicing::InvPaymentEntry>(
        english,
        {
            {"the invoice number only", {"1003"}, {}, {answer::Yes}, {ask}, true, {}},
            {"the invoice number only, No", {"1003"}, {}, {answer::No}, {ask}, false, {}},
            {"the proposed amount passed by",
             {"1003\t\t\t\t\t"},
             {},
             {answer::Yes},
             {ask},
             true,
             {}},
            {"the amount emptied",
             {"1003\t"},
             {"<Ctrl+A>", "<Backspace>"},
             {answer::Ok, answer::Yes},
             {"Payment amount is incorrect", ask},
             true,
             {}},
            {"the proposed amount typed over and given up",
             {"1003\t"},
             {"<Ctrl+A>", "3", "<Esc>"},
             {answer::Yes},
             {ask},
             true,
             {}},
            {"the amount typed", {"1003\t\t\t\t\t-150"}, {}, {}, {}, true, "-150"},
            {"the proposed amount accepted in its cell",
             {"1003\t"},
             {"<Enter>"},
             {},
             {},
             true,
             "-200.8"},
        },
        {"DELETE FROM payments", "UPDATE invoices SET payments_total = 0, unpaid = total_incl_vat"},
        "SELECT payment FROM payments");
    EXPECT_EQ(english.money("SELECT payments_total FROM invoices"), english.money("SELECT -200.8"));
}

TEST_F(PaymentWindows, AFinnishRowClosedWithoutATypedAmountIsAskedAbout) {
    const QString ask = "Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin tietoja.";
    closeRows<invoicing::Makskir1>(
        ledger,
        {
            {"the invoice number only", {"1002"}, {}, {answer::Yes}, {ask}, true, {}},
            {"the amount emptied",
             {"1002\t\t1910"},
             {"<Ctrl+A>", "<Backspace>"},
             {answer::Ok, answer::Yes},
             {"Maksu 0 e.  Virhe.", ask},
             true,
             {}},
            {"the proposed amount typed over and given up",
             {"1002\t\t1910"},
             {"<Ctrl+A>", "3", "<Esc>"},
             {answer::Yes},
             {ask},
             true,
             {}},
            {"the amount typed", {"1002\t\t1910\t\t\t25"}, {}, {}, {}, true, "25"},
        },
        {"DELETE FROM Maksut", "UPDATE Laskut SET Maksut_mk = 0, Maksamatta = Yht_mk"},
        "SELECT Maksut_mk FROM Maksut");
    EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1002"),
              Money::fromUnits(35));
}

// The proposed amount typed over with a number the amount cell refused
// ("1,5" where the comma groups thousands, a letter typed) was taken for an
// accepted proposal: the grid's refusal ended the edit as an acceptance would,
// and closing the window then stored the open amount without a question. The
// refusal is told, the proposal stays in the cell, and the close asks about
// the row as about a proposal never accepted, in both twins.
TEST_F(PaymentWindows, AProposalTypedOverWithARefusedAmountIsAskedAboutOnClose) {
    struct Case {
        bool english;
        const char* keys;
        const char* refusal;  // the start of the message the refusal shows
    };
    const QString englishAsk =
        "Payment entry row is incomplete. Do you want to close without saving the data?";
    const QString finnishAsk =
        "Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin tietoja.";
    const Case cases[] = {
        {false, "2O5", "Numerotieto 'Maksu e' on virheellinen"},
        {true, "1,5", "Error (Payment): '1,5' is not a number"},
        {true, "1O5", "Error (Payment): '1O5' is not a number"},
    };
    // The English ledger opened last is the one the windows then work in.
    std::optional<Ledger> english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if (c.english && !english) {
            english.emplace();
            ASSERT_TRUE(english->open(Backend::SQLite, "INVOI"));
            english->run("INSERT INTO company (Name) VALUES ('Demo Ltd')");
            english->run("INSERT INTO customers (customer_id, name) VALUES (3, 'Customer Ltd')");
            english->run(
                "INSERT INTO invoices (invoice_id, customer_id, [date], total_incl_vat, "
                "payments_total, unpaid) VALUES (1001, 3, ?, 2288.1, 0, 2288.1)",
                {Value(QDate(2026, 12, 1))});
        }
        platform::setTextLanguage(c.english ? platform::TextLanguage::English
                                            : platform::TextLanguage::Finnish);
        core::setUserLocale(c.english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                      : QLocale(QLocale::Finnish, QLocale::Finland));
        Ledger& l = c.english ? *english : ledger;
        l.prompts.clear();
        std::unique_ptr<invoicing::MaksunKirjausIkkuna> w;
        if (c.english)
            w = std::make_unique<invoicing::InvPaymentEntry>();
        else
            w = std::make_unique<invoicing::Makskir1>();
        w->Form_Load();
        ASSERT_TRUE(activate(*w));
        clickCell(*w->Spread1, 1, 1);
        playSteps({c.english ? "1001\t" : "1001\t\t1910"});
        const QString proposed = w->Spread1->text(6, 1);
        ASSERT_FALSE(proposed.isEmpty());
        clickCell(*w->Spread1, 6, 1);
        l.prompts.answer(answer::Ok);
        playSteps({QString::fromLatin1(c.keys), "<Enter>"});
        if (w->Spread1->isEditing()) playSteps({"<Esc>"});
        ASSERT_FALSE(l.prompts.shown().empty());
        EXPECT_TRUE(l.prompts.shown().front().prompt.startsWith(QString::fromUtf8(c.refusal)))
            << l.prompts.shown().front().prompt.toStdString();
        EXPECT_EQ(w->Spread1->text(6, 1), proposed);
        l.prompts.clear();
        l.prompts.answer(answer::No);
        EXPECT_FALSE(w->close());
        QStringList shown;
        for (const auto& m : l.prompts.shown()) shown << m.prompt.trimmed();
        EXPECT_EQ(shown, QStringList{c.english ? englishAsk : finnishAsk});
        l.prompts.answer(answer::Yes);
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(
            l.column(c.english ? "SELECT payment FROM payments" : "SELECT Maksut_mk FROM Maksut")
                .isEmpty());
    }
    core::setUserLocale(std::nullopt);
    platform::setTextLanguage(platform::TextLanguage::Finnish);
}

// The payment typed over the proposal with a letter for a zero ("54O,00")
// was refused and its edit kept with the caret where the message found it:
// the amount typed next went in among the old digits, and the refusal's hint
// stayed on screen after the edit had ended. The amount typed after the
// refusal replaces the kept text, and the hint goes with the edit.
TEST_F(PaymentWindows, AnAmountTypedAfterARefusedOneReplacesIt) {
    invoicing::Makskir1 w;
    w.Form_Load();
    ASSERT_TRUE(activate(w));
    clickCell(*w.Spread1, 1, 1);
    playSteps({"1001\t\t1910"});
    ASSERT_FALSE(w.Spread1->text(6, 1).isEmpty());
    clickCell(*w.Spread1, 6, 1);
    ledger.prompts.clear();
    ledger.prompts.answer(answer::Ok);
    playSteps({"54O,00", "<Enter>"});
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.shown().front().prompt,
              QString::fromUtf8("Numerotieto 'Maksu e' on virheellinen."));
    ASSERT_TRUE(w.Spread1->isEditing());
    auto* hint = w.Spread1->findChild<QLabel*>(QStringLiteral("kxRefusedKeyHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    playSteps({"25", "<Enter>"});
    EXPECT_FALSE(w.Spread1->isEditing());
    EXPECT_EQ(w.Spread1->text(6, 1), QStringLiteral("25,00"));
    EXPECT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_FALSE(hint->isVisible()) << "the hint outlived the edit";
    ledger.prompts.answer(answer::Yes);
    w.close();
}

// A refused date keeps the cursor in its cell, so that the next typing
// mends the date instead of going into the account after it.
TEST_F(PaymentWindows, ARefusedDateKeepsTheCursorForTheNextTyping) {
    invoicing::Makskir1 w;
    w.Form_Load();
    ASSERT_TRUE(activate(w));
    clickCell(*w.Spread1, 1, 1);
    ledger.prompts.clear();
    ledger.prompts.answer(answer::Ok);
    playSteps({"1001\t31.02.2026\t"});
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.shown().front().prompt,
              QString::fromUtf8("Päiväys 31.02.2026 virheellinen."));
    EXPECT_EQ(w.Spread1->activeColumn(), 2);
    playSteps({"28.02.2026\t1910"});
    EXPECT_EQ(w.Spread1->text(2, 1), QStringLiteral("28.2.2026"));
    EXPECT_EQ(w.Spread1->text(3, 1), QStringLiteral("1910"));
    EXPECT_EQ(ledger.prompts.shown().size(), 1u);
    ledger.prompts.answer(answer::Yes);
    w.close();
}

// The latest voucher's date is completed as a typed date would be; a year
// more than three years away is shown only when the user accepts it. The
// English twin shows the stored date as it is.
TEST_F(PaymentWindows, TheLatestPaymentDateIsCompletedAndAFarYearIsAsked) {
    const QDate near = QDate::currentDate().addDays(-2);
    const QDate far = QDate::currentDate().addYears(-5);
    struct Case {
        QDate date;
        std::optional<int> pressed;  // the answer to the year question, none when not asked
        bool shown;
    };
    for (const Case& c : {Case{near, std::nullopt, true}, Case{far, answer::Cancel, false},
                          Case{far, answer::Ok, true}}) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        ledger.run("DELETE FROM Maksut");
        ledger.run(
            "INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki, Ark_tunnus) "
            "VALUES (1001, ?, 10, '1910', 4)",
            {Value(c.date)});
        ledger.prompts.clear();
        if (c.pressed) ledger.prompts.answer(*c.pressed);
        invoicing::Makskir1 w;
        w.Form_Load();
        EXPECT_EQ(w.Panel3D2[0]->text(), c.shown ? c.date.toString("d.M.yyyy") : QString());
        EXPECT_EQ(w.Panel3D2[1]->text(), "4");
        if (c.pressed) {
            ASSERT_EQ(ledger.prompts.shown().size(), 1u);
            EXPECT_EQ(ledger.prompts.last().prompt,
                      QString("Vuosiluku %1 poikkeaa enemmän kuin kolme vuotta nykyisestä vuodesta."
                              "\n\nJatketaanko?")
                          .arg(far.year()));
            EXPECT_EQ(ledger.prompts.last().title, "Päiväyksen tarkistus");
        } else {
            EXPECT_TRUE(ledger.prompts.shown().empty());
        }
    }
    core::resetDateEntryReference();

    Ledger english;
    ASSERT_TRUE(english.open(Backend::SQLite, "INVOI"));
    english.run(
        "INSERT INTO payments (invoice_id, [date], payment, account, receipt) VALUES (501, ?, 30, "
        "'1900', 3)",
        {Value(far)});
    english.prompts.clear();
    invoicing::InvPaymentEntry w;
    w.Form_Load();
    EXPECT_EQ(w.Panel3D2[0]->text(), far.toString("d.M.yyyy"));
    EXPECT_TRUE(english.prompts.shown().empty());
}

// In the English edition the English twin is translated whole: caption,
// captions of its frames, grid headings and the delete button's tooltip.
TEST_F(PaymentWindows, TheEnglishTwinIsTranslatedInTheEnglishEdition) {
    Ledger english;
    ASSERT_TRUE(english.open(Backend::SQLite, "INVOI"));
    // In the table's order: it is searched by halves.
    core::setTranslationTable(
        core::TranslationTable({{"Delete payment", "", "Poista", "", "", "", ""},
                                {"Invoice", "", "Lasku", "", "", "", ""},
                                {"Invoice no", "", "Laskunro", "", "", "", ""},
                                {"Payment entry", "", "Maksukirjaus", "", "", "", ""}}));
    core::setEdition("UK");
    core::KayttoKieli = "FIN";
    {
        invoicing::InvPaymentEntry w;
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), "Maksukirjaus");
        EXPECT_EQ(w.Spread1->text(1, 0), "Laskunro");
        EXPECT_EQ(w.Spread1->text(2, 0), "Date");
        EXPECT_EQ(w.SSCommand_Poista->toolTip(), "Poista");
        EXPECT_EQ(w.SSCommand_Poista->property("tag").toString(), "Delete payment");
        QStringList frames;
        for (const QGroupBox* box : w.findChildren<QGroupBox*>()) frames << box->title();
        EXPECT_TRUE(frames.contains("Lasku")) << frames.join(", ").toStdString();
    }
    core::resetContext();
    core::loadBuiltInTables(dataPath(""));
}

TEST_F(PaymentWindows, TheBulkWindowListsAndTotalsTheSelection) {
    invoicing::MaksujenKirjausMyynti w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Maksujen kirjaus - myyntilaskut");
    EXPECT_EQ(w.Text1[1]->text(), "1");
    EXPECT_EQ(w.Spread1->lastDataRow(), 3);
    EXPECT_EQ(w.laskunro(3), 1003);
    EXPECT_EQ(w.Spread1->text(7, 3), "-20,00");
    EXPECT_EQ(w.Panel3D1->text(), "140,00");
    EXPECT_FALSE(w.Command1->isEnabled());
    w.setSelected(1, true);
    w.LaskeValittuSumma();
    EXPECT_EQ(w.Panel3D2->text(), "0,00");  // nothing typed yet
    w.Spread1->setActiveCell(1, 1);
    w.Btn_Kirjaa_Click();
    EXPECT_FALSE(w.selectionMode());
    w.Spread1->setText(8, 1, "100");
    w.Spread1->setText(8, 3, "-20");
    w.LaskeValittuSumma();
    EXPECT_EQ(w.Panel3D2->text(), "0,00");  // entry mode selects nothing
    w.Btn_Valitse_Click();
    w.setSelected(1, true);
    w.setSelected(3, true);
    w.LaskeValittuSumma();
    EXPECT_EQ(w.Panel3D2->text(), "80,00");
    EXPECT_TRUE(w.Command1->isEnabled());
    const auto rows = w.rivit();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].laskunro, 1003);
    EXPECT_TRUE(rows[2].valittu);
    EXPECT_FALSE(rows[1].valittu);
    keepPicture(w, "MaksujenKirjausMyynti.png");
    // Cancelling the date prompt leaves everything as it was.
    ledger.prompts.type(std::nullopt);
    w.Command1_Click();
    EXPECT_EQ(w.Panel3D2->text(), "80,00");
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM Maksut"), "0");
}

// The bulk window as a person uses it: the partial amounts typed into the
// "Maksetaan" column, the rows picked with the mouse; the selected total is
// what was typed.
TEST_F(PaymentWindows, TheBulkWindowTotalsTheTypedAmountsOfThePickedRows) {
    invoicing::MaksujenKirjausMyynti w;
    w.Form_Load();
    ASSERT_TRUE(activate(w));
    auto cellCentre = [&](int col, int row) {
        return w.Spread1->visualRect(w.Spread1->model()->index(row - 1, col - 1)).center();
    };
    click(w.Spread1->viewport(), cellCentre(1, 1));
    click(w.Btn_Kirjaa);
    EXPECT_EQ(w.Spread1->activeColumn(), 8);
    w.Spread1->setFocus();
    typeText("100\n\n-20\n");
    EXPECT_EQ(w.Spread1->text(8, 1), "100,00");
    EXPECT_EQ(w.Spread1->text(8, 3), "-20,00");
    EXPECT_EQ(w.Panel3D2->text(), "0,00");  // entry mode selects nothing
    click(w.Btn_Valitse);
    click(w.Spread1->viewport(), cellCentre(2, 1));
    click(w.Spread1->viewport(), cellCentre(2, 3));
    EXPECT_EQ(w.Panel3D2->text(), "80,00");
    EXPECT_TRUE(w.Command1->isEnabled());
    const auto rows = w.rivit();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].valittu);
    EXPECT_FALSE(rows[1].valittu);
    EXPECT_TRUE(rows[2].valittu);
    EXPECT_EQ(rows[0].maara, Money::fromUnits(100));
}

// A Shift click over the rows showed them selected but picked only the
// first and the last; the rows the grid shows selected are the rows picked,
// and a second Shift click over them, all picked, takes them away.
TEST_F(PaymentWindows, TheBulkWindowPicksEveryRowAShiftClickShowsSelected) {
    invoicing::MaksujenKirjausMyynti w;
    w.Form_Load();
    ASSERT_TRUE(activate(w));
    auto cellCentre = [&](int col, int row) {
        return w.Spread1->visualRect(w.Spread1->model()->index(row - 1, col - 1)).center();
    };
    click(w.Spread1->viewport(), cellCentre(2, 1));
    QTest::mouseClick(w.Spread1->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 3));
    QApplication::processEvents();
    EXPECT_EQ(w.Spread1->selectedRows(), (QList<int>{1, 2, 3}));
    const auto rows = w.rivit();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) EXPECT_TRUE(row.valittu) << row.laskunro;
    QTest::mouseClick(w.Spread1->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 3));
    QApplication::processEvents();
    for (const auto& row : w.rivit()) EXPECT_FALSE(row.valittu) << row.laskunro;
}

// The own-account list was filled only from a file a finished run writes, so
// every run asked "Oma tilinumero on virheellinen." and wrote the LM02 file
// with the own account blank. It now offers the company's account and takes
// one typed in, and the file carries the account chosen.
TEST_F(PaymentWindows, TheBulkRunCarriesTheOwnAccountListedOrTyped) {
    ledger.run("UPDATE Yhtio SET IBAN1 = 'FI21 1234 5600 0007 85'");
    const struct {
        const char* typed;  // empty: the listed company account is taken
        const char* file;
        const char* digits;
    } cases[] = {{"", "oma1.lm2", "12345600000785"},
                 {"FI58 1017 1000 0001 22", "oma2.lm2", "10171000000122"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        invoicing::MaksujenKirjausMyynti w;
        w.Form_Load();
        ASSERT_TRUE(activate(w));
        ASSERT_GE(w.Combo1->count(), 1);
        EXPECT_EQ(w.Combo1->itemText(0), "FI21 1234 5600 0007 85");
        if (*c.typed) {
            click(w.Combo1->lineEdit());
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(QString::fromLatin1(c.typed));
            press(Qt::Key_Tab);
        }
        for (const auto& [box, text] :
             std::vector<std::pair<QLineEdit*, QString>>{{w.Text1[2], QString::fromLatin1(c.file)},
                                                         {w.Text1[3], "007375462"},
                                                         {w.Text1[4], "1910"}}) {
            click(box);
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(text);
        }
        const auto cellCentre = [&](int col, int row) {
            return w.Spread1->visualRect(w.Spread1->model()->index(row - 1, col - 1)).center();
        };
        click(w.Spread1->viewport(), cellCentre(1, 2));
        click(w.Btn_Kirjaa);
        w.Spread1->setFocus();
        typeText("10\n");
        click(w.Btn_Valitse);
        click(w.Spread1->viewport(), cellCentre(2, 2));
        ASSERT_TRUE(w.Command1->isEnabled());
        ledger.prompts.clear();
        ledger.prompts.type(QDate::currentDate().toString("d.M.yyyy"));
        ledger.prompts.answer(answer::Yes);  // the customer has no account of its own
        ledger.prompts.answer(answer::Ok);
        click(w.Command1);
        for (const auto& shown : ledger.prompts.shown())
            EXPECT_FALSE(shown.prompt.startsWith("Oma tilinumero on virheellinen"))
                << shown.prompt.toStdString();
        const QByteArray bytes = readFileBytes(ledger.folder.path() + "/" + c.file);
        const QStringList records = QString::fromLatin1(bytes).split("\r\n");
        ASSERT_GE(records.size(), 2) << bytes.constData();
        // The batch record and the payment record both carry it.
        EXPECT_EQ(records.value(0).mid(6, 14), QString::fromLatin1(c.digits));
        EXPECT_EQ(records.value(1).left(20).right(14), QString::fromLatin1(c.digits));
        w.close();
    }
}

// The rent variant follows the program kind and shows the tenant's name.
TEST(RentVariant, FollowsTheProgramKindAndShowsTheTenant) {
    Ledger ledger;
    ASSERT_TRUE(ledger.open(Backend::SQLite, "VUOKR"));
    ledger.run(
        "INSERT INTO Vuokralaiset (Asiakasnumero, Nimi) VALUES ('A-12', 'Vuokralainen Ville')");
    ledger.run(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Yht_mk, Maksut_mk, Maksamatta) "
        "VALUES (2001, 'A-12', ?, 500, 0, 500)",
        {Value(QDate(2026, 12, 1))});
    {
        invoicing::Makskir1 customers;
        EXPECT_FALSE(customers.vuokra());
    }
    core::OhjelmaKoodi = "VUOKR";
    invoicing::Makskir1 w;
    w.Form_Load();
    EXPECT_TRUE(w.vuokra());
    w.Spread1->setText(1, 1, "2001");
    w.Spread1->events().editMode(EditModeEvent{1, 1, false, true});
    EXPECT_EQ(w.Text1[2]->text(), "A-12");
    EXPECT_EQ(w.Text1[3]->text(), "Vuokralainen Ville");
    EXPECT_EQ(w.Spread1->text(6, 1), "500,00");
}

TEST_F(PaymentWindows, TheDispatcherReachesEveryTarget) {
    dispatch::resetOpeners();
    invoicing::registerPaymentOpeners();
    for (const char* target : {"Makskir1", "InvPaymentEntry", "MaksujenKirjausMyynti",
                               "LaskeKatteet", "MyyntienMaksutilanne"})
        EXPECT_NE(dispatch::findOpener(QString::fromLatin1(target)), nullptr) << target;
    dispatch::OpenRequest load;
    load.target = "Makskir1";
    load.show = dispatch::ShowKind::Load;
    load.tag = QStringLiteral("formload");
    EXPECT_EQ(dispatch::findOpener("Makskir1")->open(load).tag, "formload");
    dispatch::findOpener("Makskir1")->unload();
    // The report road's pre-computation: dates in values, the flag as argument.
    dispatch::OpenRequest status;
    status.target = "MyyntienMaksutilanne";
    status.show = dispatch::ShowKind::Run;
    status.values = {QString(), QStringLiteral("31.12.2026")};
    status.argument = QStringLiteral("1");
    ledger.run("UPDATE Laskut SET Toimituspv = Paivays");
    EXPECT_EQ(dispatch::findOpener("MyyntienMaksutilanne")->open(status).answer, "31.12.2026");
    EXPECT_EQ(ledger.money("SELECT MAKSUTILANNE FROM Laskut WHERE Laskunro = 1002"),
              Money::fromUnits(60));
    dispatch::resetOpeners();
}

// Payments typed as a person types them into Makskir1: keys into the focused
// grid and its editor, the new-voucher button clicked with the mouse, the
// questions answered through the prompt service; the payments and invoices
// read back from the database. With the grid's old event order a typed
// invoice number + Tab was checked before the text reached the cell
// ("Laskunumero puuttuu." over an empty-looking cell).
TEST_F(PaymentWindows, TypedRowsAreCheckedAndStoredAsTyped) {
    const QString today = QDate::currentDate().toString("d.M.yyyy");
    struct Case {
        const char* name;
        QString before;    // an SQL run first, or empty
        QStringList keys;  // playSteps
        std::vector<int> answers;
        QStringList prompts;  // shown, in order
        QString row1;         // cells 1 to 6 of row 1 afterwards, "|"-joined
        QStringList stored;   // invoice|date|account|voucher|amount, in order
        QString unpaid;       // of 1001 and 1002
        QString cursor;       // active column,row afterwards
    };
    const QString paidToday =
        "INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki, Ark_tunnus) VALUES (1003, '" +
        QDate::currentDate().toString(Qt::ISODate) + "', -20, '1910', 7)";
    const Case cases[] = {
        {"an invoice number and Tab show the invoice and propose the row",
         {},
         {"1001\t"},
         {},
         {},
         "1001|" + today + "||1||100,00",
         {},
         "100.00 60.00",
         "2,1"},
        {"a whole row and Enter store the payment",
         {},
         {"1001\t\t1910\t\t\t40\n"},
         {},
         {},
         "1001|" + today + "|1910|1||40,00",
         {"1001|" + today + "|1910|1|40.00"},
         "60.00 60.00",
         "1,2"},
        {"typing over 1002 gives what was typed",
         {},
         {"1002\t", "<Backtab>", "1001\t"},
         {},
         {},
         "1001|" + today + "||1||100,00",
         {},
         "100.00 60.00",
         "2,1"},
        {"typing over an amount gives what was typed",
         {},
         {"1001\t\t1910\t\t\t40", "<Backtab>", "\t25\n"},
         {},
         {},
         "1001|" + today + "|1910|1||25,00",
         {"1001|" + today + "|1910|1|25.00"},
         "75.00 60.00",
         "1,2"},
        {"an unknown invoice is refused and typed over",
         {},
         {"9999\t", "1002\t"},
         {},
         {"Laskua '9999' ei löydy."},
         "1002|" + today + "||1||60,00",
         {},
         "100.00 60.00",
         "2,1"},
        {"the second row copies the first",
         {},
         {"1001\t\t1910\t\t\t40\n", "1002\t\n"},
         {},
         {},
         "1001|" + today + "|1910|1||40,00",
         {"1001|" + today + "|1910|1|40.00", "1002|" + today + "|1910|1|60.00"},
         "60.00 0.00",
         "1,3"},
        {"+ saves a finished row and starts a new voucher",
         {},
         {"1001\t\t1910\t", "<+>"},
         {},
         {},
         "|||||",
         {"1001|" + today + "|1910|1|100.00"},
         "0.00 60.00",
         "1,1"},
        {"+ ends the edit of the cell and saves the row",
         {},
         {"1001\t\t1910", "<+>"},
         {},
         {},
         "|||||",
         {"1001|" + today + "|1910|1|100.00"},
         "0.00 60.00",
         "1,1"},
        {"+ on a row that cannot be saved asks; No keeps it",
         {},
         {"1001\t", "<+>"},
         {answer::Ok, answer::No},
         {"Pankkitili (tilinumero kirjanpidossa) puuttuu.",
          "Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin tietoja?"},
         "1001|" + today + "||1||100,00",
         {},
         "100.00 60.00",
         "3,1"},
        {"+ on a row that cannot be saved asks; Yes drops it",
         {},
         {"1001\t", "<+>"},
         {answer::Ok, answer::Yes},
         {"Pankkitili (tilinumero kirjanpidossa) puuttuu.",
          "Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin tietoja?"},
         "|||||",
         {},
         "100.00 60.00",
         "1,1"},
        {"after a payment dated today today is proposed again",
         paidToday,
         {"1001\t"},
         {},
         {},
         "1001|" + today + "|1910|8||100,00",
         {"1003|" + today + "|1910|7|-20.00"},
         "100.00 60.00",
         "2,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledger.run("DELETE FROM Maksut");
        ledger.run("UPDATE Laskut SET Maksut_mk = 0, Maksamatta = Yht_mk");
        if (!c.before.isEmpty()) ledger.run(c.before);
        platform::ui::ScriptedPrompts prompts;  // this case's answers only
        invoicing::Makskir1 w;
        w.Form_Load();
        ASSERT_TRUE(activate(w));
        for (int a : c.answers) prompts.answer(a);
        playSteps(c.keys, {{"+", w.SSCommand_Uusi}});
        QStringList shown;
        for (const auto& m : prompts.shown()) shown << m.prompt;
        EXPECT_EQ(shown, c.prompts);
        QStringList row1;
        for (int col = 1; col <= 6; ++col) row1 << w.Spread1->text(col, 1);
        EXPECT_EQ(row1.join(u'|'), c.row1);
        QStringList stored;
        for (platform::db::Recordset rs = ledger.db.openRecordset(
                 "SELECT Lasku_nro, Maksupv, Pankki, Ark_tunnus, Maksut_mk FROM Maksut ORDER BY ID",
                 platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            stored << QStringList{rs.value(0).toText(), rs.value(1).toDate().toString("d.M.yyyy"),
                                  rs.value(2).toText(), rs.value(3).toText(),
                                  rs.value(4).toMoney().toText(2)}
                          .join(u'|');
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(ledger.money("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1001").toText(2) +
                      u' ' +
                      ledger.money("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1002").toText(2),
                  c.unpaid);
        EXPECT_EQ(
            QStringLiteral("%1,%2").arg(w.Spread1->activeColumn()).arg(w.Spread1->activeRow()),
            c.cursor);
        if (std::string(c.name).starts_with("the second row")) keepPicture(w, "Makskir1_typed.png");
        // What is left unsaved is dropped when the window closes.
        prompts.answer(answer::Yes);
        w.close();
    }
}

// A window opened and closed without a row typed closes at once: the grid
// has no current row then, and the heading row is no payment in progress.
TEST_F(PaymentWindows, AnUntouchedWindowClosesWithoutAQuestion) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        std::unique_ptr<invoicing::MaksunKirjausIkkuna> w;
        if (english)
            w = std::make_unique<invoicing::InvPaymentEntry>();
        else
            w = std::make_unique<invoicing::Makskir1>();
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        ledger.prompts.clear();
        ledger.prompts.answer(answer::No);
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(ledger.prompts.shown().empty()) << ledger.prompts.last().prompt.toStdString();
    }
}

}  // namespace
}  // namespace kx::test
