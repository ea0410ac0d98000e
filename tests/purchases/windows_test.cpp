// The payment selection windows on the demo company: what loading shows,
// the marks and the selected total, the payer account's bound boxes, and
// the dispatcher's commands that open them.

#include "banking/payment_boxes.h"
#include "common/grid_typing.h"
#include "common/typing.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/text.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "purchase_fixture.h"
#include "purchases/Ostolaskut.h"
#include "purchases/SEPAOstolaskut.h"
#include "purchases/openers.h"
#include "purchases/tables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::ui::answer::Ok;
using kx::platform::ui::answer::Yes;
using namespace kx::purchases;
using kx::banking::paymentDateAccepted;

namespace {

class Windows : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open();
    }
};

QStringList columnTexts(const kx::platform::grid::SpreadGrid& grid, int col) {
    QStringList out;
    for (int r = 1; r <= grid.rowCount(); ++r) out << grid.text(col, r);
    return out;
}

}  // namespace

TEST_F(Windows, TheSepaWindowListsTheOpenInvoicesByDueDateWithTheirAmountsToPay) {
    SEPAOstolaskut w;
    w.Form_Load();
    kx::platform::grid::SpreadGrid& g = *w.Spread1;
    EXPECT_EQ(g.columnCount(), 10);
    EXPECT_EQ(g.rowCount(), 6);
    // Due in 3, 5, 9, 14, 20 and 25 days.
    EXPECT_EQ(columnTexts(g, 1),
              (QStringList{"77120", "A-2207", "77180", "5501", "2024-118", "2024-131"}));
    EXPECT_EQ(columnTexts(g, 2).value(3), "Kivi & Puu Oy");
    EXPECT_EQ(columnTexts(g, 10), (QStringList{"3", "2", "5", "1", "4", "6"}));
    // The discount is taken on the unpaid invoice; the partly paid one pays
    // its rest; the credit note its own amount.
    EXPECT_EQ(g.number(8, 4), Money::fromCents(9800));
    EXPECT_EQ(g.number(6, 4), Money::fromCents(200));
    EXPECT_EQ(g.number(8, 1), Money::fromCents(5000));
    EXPECT_EQ(g.number(8, 3), Money::fromCents(-2000));
    EXPECT_TRUE(g.text(6, 1).isEmpty());
    EXPECT_TRUE(g.isLocked(7, 2));
    EXPECT_TRUE(g.isLocked(8, 2));  // the selection mode edits nothing
    EXPECT_EQ(w.Panel3D1->text(), "568,35");
    EXPECT_EQ(w.Panel3D3->text(), "2,00");
    EXPECT_EQ(w.Panel3D2->text(), "0,00");
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Btn_Valitse->isEnabled());
    EXPECT_EQ(w.Combo1->currentText(), "FI2112345600000785");
    EXPECT_EQ(w.Combo2->count(), 9);
    EXPECT_EQ(w.Combo2->currentIndex(), 1);
    EXPECT_EQ(w.Text1[1]->text(), "2");
    EXPECT_EQ(w.Text1[6]->text(), "NDEAFIHH");
    EXPECT_TRUE(w.Text1[2]->text().startsWith(folder.file("Ostolask")));
    EXPECT_TRUE(w.Text1[2]->text().endsWith(".xml"));
    EXPECT_TRUE(prompts.shown().empty());

    w.setMarked(4, true);
    w.setMarked(3, true);
    w.LaskeValitutMaksut();
    EXPECT_EQ(w.ValittuSumma(), Money::fromCents(7800));
    EXPECT_EQ(w.Panel3D2->text(), "78,00");
    EXPECT_TRUE(w.Command1->isEnabled());
    kx::test::keepPicture(w, "SEPAOstolaskut.png");
}

TEST_F(Windows, AnInvoiceWithoutItsBillerIsListedWithoutAName) {
    run("INSERT INTO OSTOLASK (NRO, LASKUNRO, AS_NRO_HAK, ERAPV, LASKU_MK, MAKSUT_MK, MAKSAMATTA) "
        "VALUES (8, 'X1', 99, #01/01/2020#, 5, 0, 5)");
    SEPAOstolaskut w;
    w.Form_Load();
    EXPECT_EQ(w.Spread1->text(1, 1), "X1");
    EXPECT_EQ(w.Spread1->text(2, 1), QString());
    w.setMarked(1, true);
    w.LaskeValitutMaksut();
    EXPECT_EQ(w.ValittuSumma(), Money::fromCents(500));

    w.Text1[2]->setText(folder.file("puuttuu.xml"));
    w.btn_nayta_Click();
    EXPECT_EQ(prompts.last().prompt, "Tiedostoa " + folder.file("puuttuu.xml") + " ei löydy.");
}

TEST_F(Windows, ThePartialPaymentModeEditsTheAmountToPayOnly) {
    SEPAOstolaskut w;
    w.Form_Load();
    w.Btn_Kirjaa_Click();  // no active row: nothing happens
    EXPECT_TRUE(w.selectionMode());
    w.Spread1->setActiveCell(1, 2);
    w.Btn_Kirjaa_Click();
    EXPECT_FALSE(w.selectionMode());
    EXPECT_FALSE(w.Spread1->isLocked(8, 2));
    EXPECT_TRUE(w.Spread1->isLocked(7, 2));
    EXPECT_EQ(w.Spread1->activeColumn(), 8);
    EXPECT_FALSE(w.Command1->isEnabled());
    ASSERT_TRUE(w.Spread1->setText(8, 2, "100.00"));
    w.Btn_Valitse_Click();
    w.setMarked(2, true);
    w.LaskeValitutMaksut();
    EXPECT_EQ(w.ValittuSumma(), Money::fromCents(10000));
}

TEST_F(Windows, APaymentRunFromTheSepaWindowPaysTheMarkedInvoices) {
    SEPAOstolaskut w;
    w.Form_Load();
    w.Text1[2]->setText(folder.file("demo.xml"));
    w.setMarked(4, true);  // 100,00 with a discount of 2,00
    w.setMarked(2, true);  // RF reference
    w.LaskeValitutMaksut();
    prompts.answer(Yes);
    prompts.answer(Ok);
    w.Command1_Click();
    const QByteArray bytes = kx::test::readFileBytes(folder.file("demo.xml"));
    EXPECT_EQ(kx::test::painProblems(bytes), QString());
    EXPECT_EQ(column("SELECT NRO FROM OSTOLASK WHERE MAKSAMATTA = 0 ORDER BY NRO"),
              (QStringList{"1", "2", "7"}));
    EXPECT_EQ(column("SELECT MAKSUT_MK FROM OMAKSUT WHERE TOSITE = 2 ORDER BY ID"),
              (QStringList{"250", "98", "2"}));
}

TEST_F(Windows, ThePayerAccountsBoxesWriteBackToItsRow) {
    SEPAOstolaskut w;
    w.Form_Load();
    w.Text1[6]->setText("OKOYFIHH");
    w.Combo1_Click();
    EXPECT_EQ(column("SELECT BIC FROM MAKSUTILIT"), QStringList{"OKOYFIHH"});
    w.Text1[1]->setText("12abc");
    w.Text1_LostFocus(1);
    EXPECT_EQ(w.Text1[1]->text(), "12");
    w.Text1[1]->setText("x");
    w.Text1_LostFocus(1);
    EXPECT_EQ(w.Text1[1]->text(), "0");
}

TEST_F(Windows, ThePaymentDateBoxTakesTheDueDateChoiceOrADate) {
    SEPAOstolaskut w;
    w.Form_Load();
    for (const char* text : {"Eräpäivä tai kassa-al.pv", "ERÄPÄIVÄ", "15.12.2026"}) {
        w.Combo2->setEditText(QString::fromUtf8(text));
        w.Combo2_LostFocus();
    }
    EXPECT_TRUE(prompts.shown().empty());
    w.Combo2->setEditText("31.02.2024");
    w.Combo2_LostFocus();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, "Päiväys virheellinen.");
}

TEST_F(Windows, TheDomesticWindowHasItsOwnColumnsAndAsksThePaymentDate) {
    Ostolaskut w;
    w.Form_Load();
    EXPECT_EQ(w.Spread1->columnCount(), 9);
    EXPECT_EQ(w.Spread1->text(4, 0), "Lasku EUR");
    EXPECT_EQ(w.Spread1->text(6, 0), "K-AL e");
    EXPECT_EQ(w.Combo2->currentText(), "EURO");
    EXPECT_FALSE(w.Combo2->isEnabled());
    EXPECT_EQ(kx::core::parseDateText(w.Text1[0]->text()), QDate::currentDate());

    EXPECT_FALSE(w.Command1_Click());
    EXPECT_EQ(prompts.last().prompt,
              "Maksettavaksi valittu 0,00 e.  Valitse maksettavat laskut hiiren avulla.  Merkitse "
              "tarvittaessa osamaksut sarakkeeseen 'Maksetaan'.");

    const QDate today = QDate::currentDate();
    EXPECT_FALSE(paymentDateAccepted(today.addYears(-6).toString("d.M.yyyy"), today));
    EXPECT_TRUE(paymentDateAccepted(QDate(today.year() + 1, 12, 31).toString("d.M.yyyy"), today));
    EXPECT_FALSE(paymentDateAccepted(today.addYears(2).toString("d.M.yyyy"), today));
    EXPECT_FALSE(paymentDateAccepted("31.2.2026", today));

    w.setMarked(1, true);
    w.LaskeValitutMaksut();
    prompts.type(QStringLiteral("1.1.1990"));
    prompts.type(std::nullopt);  // Cancel
    EXPECT_FALSE(w.Command1_Click());
    EXPECT_EQ(count("OMAKSUT"), 2);
    kx::test::keepPicture(w, "Ostolaskut.png");
}

TEST_F(Windows, TheDispatcherOpensOneWindowInTheModeOfEachCommand) {
    kx::dispatch::resetOpeners();
    registerPurchaseOpeners();
    const kx::dispatch::Opener* sepa = kx::dispatch::findOpener("SEPAOstolaskut");
    ASSERT_NE(sepa, nullptr);
    ASSERT_NE(kx::dispatch::findOpener("Ostolaskut"), nullptr);
    kx::dispatch::OpenRequest request;
    request.target = "SEPAOstolaskut";
    request.caption = "Ostolaskujen maksaminen (SEPA)";
    request.tag = "";
    request.buttonCaption = "Maksa laskut";
    EXPECT_EQ(sepa->open(request).tag, "");
    request.caption = "Ostoreskontra - maksujen kirjaus";
    request.tag = "KIRJAUS";
    request.buttonCaption = "Kirjaa maksut";
    EXPECT_EQ(sepa->open(request).tag, "KIRJAUS");
    const QList<SEPAOstolaskut*> open = [] {
        QList<SEPAOstolaskut*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<SEPAOstolaskut*>(w)) found << s;
        return found;
    }();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.front()->windowTitle(), "Ostoreskontra - maksujen kirjaus");
    EXPECT_EQ(open.front()->Command1->text(), "Kirjaa maksut");
    sepa->unload();
    QApplication::processEvents();
    kx::dispatch::resetOpeners();
}

TEST_F(Windows, SelectAllMarksEveryListedInvoiceAndASecondClickClearsThem) {
    // Both payment windows had no select-all: a run of 200 invoices took 200
    // clicks. The button marks them all, also from the partial-payment mode.
    SEPAOstolaskut sepa;
    sepa.Form_Load();
    Ostolaskut domestic;
    domestic.Form_Load();
    for (PaymentSelection* w : {static_cast<PaymentSelection*>(&sepa),
                                static_cast<PaymentSelection*>(&domestic)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->show();
        const int rows = w->Spread1->rowCount();
        ASSERT_GT(rows, 1);
        w->Spread1->setActiveCell(1, 1);
        w->Btn_Kirjaa_Click();
        ASSERT_FALSE(w->selectionMode());
        EXPECT_EQ(w->Btn_ValitseKaikki->text(), u"Valitse ka&ikki"_s);
        kx::test::click(w->Btn_ValitseKaikki);
        EXPECT_TRUE(w->selectionMode());
        Money all;
        for (int r = 1; r <= rows; ++r) all += kx::core::TekstiRahaksi(w->Spread1->text(8, r));
        EXPECT_EQ(w->ValittuSumma(), all.rounded(2));
        EXPECT_EQ(w->Panel3D2->text(), all.rounded(2).format(kx::core::userLocale(), 2, false));
        EXPECT_TRUE(w->Command1->isEnabled());
        EXPECT_EQ(w->Btn_ValitseKaikki->text(), u"Poista valinnat"_s);
        // One row unmarked by hand: the button marks all again.
        kx::test::clickCell(*w->Spread1, 2, 1);
        EXPECT_EQ(w->Btn_ValitseKaikki->text(), u"Valitse ka&ikki"_s);
        kx::test::click(w->Btn_ValitseKaikki);
        EXPECT_EQ(w->ValittuSumma(), all.rounded(2));
        kx::test::click(w->Btn_ValitseKaikki);
        EXPECT_EQ(w->ValittuSumma(), Money());
        EXPECT_FALSE(w->Command1->isEnabled());
    }
}

// A Shift click over the rows showed them all selected but marked only the
// first and the last: "Valittu maksettavaksi" and the run paid those two.
// The rows the grid shows selected are the rows marked, in both windows;
// a second Shift click over them all takes the marks away again.
TEST_F(Windows, AShiftClickMarksEveryRowItShowsSelected) {
    SEPAOstolaskut sepa;
    sepa.Form_Load();
    Ostolaskut domestic;
    domestic.Form_Load();
    for (PaymentSelection* w :
         {static_cast<PaymentSelection*>(&sepa), static_cast<PaymentSelection*>(&domestic)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const int rows = w->Spread1->rowCount();
        ASSERT_GE(rows, 5);
        kx::test::clickCell(*w->Spread1, 2, 2);
        kx::test::clickCell(*w->Spread1, 2, 5, Qt::ShiftModifier);
        EXPECT_EQ(w->Spread1->selectedRows(), (QList<int>{2, 3, 4, 5}));
        for (int r = 1; r <= rows; ++r) EXPECT_EQ(w->isMarked(r), r >= 2 && r <= 5) << r;
        // What the run is handed, and the total shown, are the four rows.
        const std::vector<MarkedRow> handed = w->gridRows();
        ASSERT_EQ(int(handed.size()), rows);
        Money shown;
        for (int r = 2; r <= 5; ++r) shown += handed[size_t(r - 1)].amount;
        EXPECT_EQ(w->ValittuSumma(), shown.rounded(2));
        EXPECT_FALSE(shown.isZero());
        // The same block again, every row of it marked: every mark goes.
        kx::test::clickCell(*w->Spread1, 2, 5, Qt::ShiftModifier);
        EXPECT_EQ(w->ValittuSumma(), Money());
        for (int r = 1; r <= rows; ++r) EXPECT_FALSE(w->isMarked(r)) << r;
    }
}

// The payer's BIC box of the SEPA window took any text. A BIC that is none
// is told when the box is left, and the focus stays for the user to mend it.
TEST_F(Windows, TheSepaWindowsBicBoxTellsABicThatIsNone) {
    SEPAOstolaskut w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(kx::test::activate(w));
    kx::test::click(w.Text1[6]);
    w.Text1[6]->selectAll();
    prompts.clear();
    kx::test::typeText(u"ND3AFIHH\t"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"BIC-tunnus ND3AFIHH on virheellinen."_s));
    EXPECT_EQ(QApplication::focusWidget(), w.Text1[6]);
    w.Text1[6]->selectAll();
    prompts.clear();
    kx::test::typeText(u"OKOYFIHH\t"_s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_NE(QApplication::focusWidget(), w.Text1[6]);
}

// A payer BIC that is none ("NDEAFIH", kept with the account before the
// forms checked it) went into the file the bank's schema refuses, and the
// marked invoices were booked paid all the same, so they were never offered
// again. The run now checks its file first: the refused file is not
// written, nothing is booked, and the message names the BIC.
TEST_F(Windows, AFileWithAWrongBicIsNotWrittenAndBooksNothing) {
    run("UPDATE MAKSUTILIT SET BIC = 'NDEAFIH'");
    SEPAOstolaskut w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(kx::test::activate(w));
    ASSERT_EQ(w.Text1[6]->text(), "NDEAFIH");
    w.Text1[2]->setText(folder.file("vaara.xml"));
    w.setMarked(4, true);
    w.setMarked(2, true);
    w.LaskeValitutMaksut();
    prompts.clear();
    prompts.answer(Yes);
    prompts.answer(Ok);
    kx::test::click(w.Command1);
    ASSERT_FALSE(prompts.shown().empty());
    const QString told = prompts.last().prompt;
    EXPECT_TRUE(told.contains(u"arvo 'NDEAFIH' ei ole sallittu."_s)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(u"Maksutiedostoa ei muodostettu eikä maksuja kirjattu."_s));
    EXPECT_FALSE(QFile::exists(folder.file("vaara.xml")));
    EXPECT_EQ(column("SELECT COUNT(*) FROM OMAKSUT WHERE TOSITE = 2"), QStringList{"0"});
    EXPECT_EQ(column("SELECT NRO FROM OSTOLASK WHERE MAKSAMATTA = 0 ORDER BY NRO"),
              QStringList{"7"});
}
