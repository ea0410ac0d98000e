/*
 * Drives the small dialogs and the progress window as a user would, then checks what each leaves
 * for the code that opened it: a tag text, a picked date, a printer and a number of copies. A
 * modal exec() blocks until its window closes, so the key presses and clicks are handed to
 * whenShown first and the expectations follow exec(). The shared fixture fixes the locale and
 * resets the context around each test.
 */
#include "runtime/frm_date_pick.h"
#include "runtime/frm_error.h"
#include "runtime/frm_tiedot.h"
#include "runtime/printer_select1.h"
#include "runtime/wait_form1.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "dialog_driver.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace core = kx::core;
using kx::test::pressKey;
using kx::test::typeText;
using kx::test::whenShown;

namespace {

class SmallDialogs : public ::testing::Test {
  protected:
    // The date tests expect d.M.yyyy, the Finnish form, whatever locale the machine running them
    // has.
    void SetUp() override {
        core::resetContext();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    }
    // Without the nullopt the Finnish locale would stay set for whatever test runs next in the
    // same process.
    void TearDown() override {
        core::setUserLocale(std::nullopt);
        core::resetContext();
    }
};

// ---- WaitForm1 -------------------------------------------------------------

TEST_F(SmallDialogs, TheAbortButtonLeavesItsCaptionInTheTagForTheWorkingLoop) {
    kx::runtime::WaitForm1 wait;
    wait.setWindowTitle("Tietokannan tarkistus");
    wait.Label1->setText("Tarkistetaan...");
    wait.Panel3D1->setText("Taulu");
    wait.Panel3D2->setText("Asiakkaat");
    wait.Panel3D3->setText("Rivejä");
    wait.Panel3D4->setText("0");
    wait.show();
    EXPECT_EQ(wait.tag(), "");

    // The opener's loop: an item at a time, yielding between them.
    int done = 0;
    // The button is pressed after item 10 has been counted and the request is looked at near the
    // top of item 11, before the count goes up, so done stays at 10.
    for (int item = 1; item <= 100; ++item) {
        QApplication::processEvents();
        if (wait.abortRequested()) break;
        ++done;
        wait.Panel3D4->setText(QString::number(done));
        if (item == 10) wait.Command1->click();
    }
    EXPECT_EQ(done, 10);
    // The tag takes the caption as it stands, with the ampersand that marks the access key, so
    // code comparing it must include that character.
    EXPECT_EQ(wait.tag(), "&Keskeytys");
    wait.Command1->click();  // a second press changes nothing
    EXPECT_EQ(wait.tag(), "&Keskeytys");
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The English edition's progress window (the journal's verification, the
// copy of the balances) showed the Finnish "Keskeytys" on its button.
TEST_F(SmallDialogs, TheEnglishEditionsAbortButtonSaysCancelAndStopsTheLoop) {
    core::setEdition(QStringLiteral("UK"));
    kx::runtime::WaitForm1 wait;
    wait.show();
    EXPECT_EQ(wait.Command1->text(), "&Cancel");
    EXPECT_FALSE(wait.abortRequested());
    // Sends a real mouse press and release to the button, where click() would only trigger it from
    // code.
    QTest::mouseClick(wait.Command1, Qt::LeftButton);
    EXPECT_TRUE(wait.abortRequested());
    EXPECT_EQ(wait.tag(), "&Cancel");
}

// Stopping is cooperative: the press only leaves a mark, and the work ends early only if the loop
// asks for it.
TEST_F(SmallDialogs, ALoopThatNeverLooksAtTheTagRunsToTheEnd) {
    kx::runtime::WaitForm1 wait;
    wait.show();
    wait.Command1->click();
    int done = 0;
    for (int item = 0; item < 20; ++item) ++done;
    EXPECT_EQ(done, 20);
}

// ---- frmDatePick -----------------------------------------------------------

TEST_F(SmallDialogs, EnterWithoutAClickPicksTheDateTheCalendarShows) {
    kx::runtime::frmDatePick pick;
    // Has to be registered before exec(), which doesn't return until the dialog has closed.
    whenShown(&pick, [&] { pressKey(pick.MonthView1, Qt::Key_Return); });
    pick.exec();
    EXPECT_EQ(pick.tag(), QDate::currentDate().toString("d.M.yyyy"));
    EXPECT_EQ(pick.pickedDate(), QDate::currentDate());
}

TEST_F(SmallDialogs, AClickedDateIsWrittenInTheShortDateForm) {
    kx::runtime::frmDatePick pick;
    whenShown(&pick, [&] {
        // Selecting a date from code doesn't make QCalendarWidget emit clicked, so the signal is
        // emitted by hand. February 29 exists in 2024, and its month is written as 2, without a
        // leading zero.
        pick.MonthView1->setSelectedDate(QDate(2024, 2, 29));
        emit pick.MonthView1->clicked(QDate(2024, 2, 29));
    });
    pick.exec();
    EXPECT_EQ(pick.tag(), "29.2.2024");
    EXPECT_EQ(pick.pickedDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(pick.isVisible());
}

// A date that is merely selected is not yet picked: March 3 is highlighted when Esc closes the
// window, and the tag still stays empty.
TEST_F(SmallDialogs, EscLeavesAnEmptyTagAndTheFieldUnchanged) {
    QLineEdit field("1.1.2024");
    kx::runtime::frmDatePick pick;
    whenShown(&pick, [&] {
        pick.MonthView1->setSelectedDate(QDate(2024, 3, 3));
        pressKey(pick.MonthView1, Qt::Key_Escape);
    });
    pick.exec();
    EXPECT_EQ(pick.tag(), "");
    // The opener puts the date into the field only when the tag reads as one.
    if (pick.pickedDate().isValid()) field.setText(pick.tag());
    EXPECT_EQ(field.text(), "1.1.2024");
}

// ---- frmTiedot and frmError --------------------------------------------------

TEST_F(SmallDialogs, TheInformationWindowShowsItsTextReadOnly) {
    kx::runtime::frmTiedot info;
    info.setWindowTitle(QString::fromUtf8("Lähetetyt tiedot"));
    info.Text1->setPlainText("rivi 1\nrivi 2");
    // Both values are read while the window is open, when the layout has given the box its real
    // width, and are checked after it has closed.
    bool readOnly = false;
    int boxWidth = 0;
    whenShown(&info, [&] {
        readOnly = info.Text1->isReadOnly();
        boxWidth = info.Text1->width();
        info.close();
    });
    info.exec();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(boxWidth, info.width());
    EXPECT_EQ(info.Text1->toPlainText(), "rivi 1\nrivi 2");
}

TEST_F(SmallDialogs, OkUnloadsTheErrorWindow) {
    // The window deletes itself when closed, so it must live on the heap. QPointer turns null at
    // that deletion, which is what the last expectation looks for.
    QPointer<kx::runtime::frmError> error = new kx::runtime::frmError;
    error->Text1->setPlainText("Virhe 3022");
    EXPECT_TRUE(error->Command1->isDefault());
    EXPECT_TRUE(error->Text1->isReadOnly());
    whenShown(error, [&] { error->Command1->click(); });
    error->exec();
    // A deferred deletion waits for an event loop, and none is running once exec() has returned,
    // so the pending deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(error.isNull());
}

// ---- PrinterSelect1 ------------------------------------------------------------

struct CopiesCase {
    const char* typed;
    const char* field;
    int copies;
};

// Derives from the fixture as well, so every parameter gets a fresh context and the Finnish
// locale.
class PrinterCopies : public SmallDialogs, public ::testing::WithParamInterface<CopiesCase> {};

// The scroll bar holds the count negated, 5 copies being -5: a vertical bar's value falls towards
// the top, so moving up means more copies.
TEST_P(PrinterCopies, TypedCopiesMoveTheSpinOrPutOneBack) {
    const CopiesCase& c = GetParam();
    kx::runtime::PrinterSelect1 printer;
    // With the old text selected, the first key replaces the preset 1 instead of being added
    // beside it.
    printer.txtCopies->selectAll();
    typeText(printer.txtCopies, c.typed);
    EXPECT_EQ(printer.txtCopies->text(), c.field);
    EXPECT_EQ(printer.copies(), c.copies);
    EXPECT_EQ(printer.VScroll1->value(), -c.copies);
}

// In "7a" the 7 is accepted first, and the letter then puts the whole field back to 1 rather than
// leaving the 7.
INSTANTIATE_TEST_SUITE_P(Cases, PrinterCopies,
                         ::testing::Values(CopiesCase{"5", "5", 5}, CopiesCase{"0", "1", 1},
                                           CopiesCase{"x", "1", 1}, CopiesCase{"-", "1", 1},
                                           CopiesCase{"99", "99", 99}, CopiesCase{"12", "12", 12},
                                           CopiesCase{"7a", "1", 1}));

TEST_F(SmallDialogs, TheSpinControlWritesItsCountIntoTheField) {
    kx::runtime::PrinterSelect1 printer;
    EXPECT_EQ(printer.txtCopies->text(), "1");
    EXPECT_EQ(printer.VScroll1->value(), -1);
    printer.VScroll1->setValue(printer.VScroll1->minimum());  // the top position
    EXPECT_EQ(printer.txtCopies->text(), "99");
    // One added step moves the value from -99 to -98, hence 98 copies.
    printer.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the down arrow
    EXPECT_EQ(printer.txtCopies->text(), "98");
    EXPECT_EQ(printer.copies(), 98);
}

TEST_F(SmallDialogs, PrintAnswersOkWithThePrinterAndCopiesAndCancelAnswersNothing) {
    kx::runtime::PrinterSelect1 printer;
    printer.ListView1->addItems({"Laser", "PDF"});
    EXPECT_FALSE(printer.optSelection->isEnabled());
    EXPECT_FALSE(printer.chkCollate->isEnabled());
    EXPECT_TRUE(printer.optAll->isChecked());
    whenShown(&printer, [&] {
        printer.ListView1->setCurrentRow(1);
        printer.txtCopies->selectAll();
        typeText(printer.txtCopies, "3");
        pressKey(printer.txtCopies, Qt::Key_Return);  // "Tulosta" is the default button
    });
    printer.exec();
    EXPECT_EQ(printer.tag(), "Ok");
    EXPECT_EQ(printer.chosenPrinter(), "PDF");
    EXPECT_EQ(printer.copies(), 3);

    // The same window is shown again, so the "Ok" of the first run has to be cleared; otherwise a
    // cancelled run would read as a request to print.
    whenShown(&printer, [&] { printer.cmdCancel->click(); });
    printer.exec();
    EXPECT_EQ(printer.tag(), "");
}

}  // namespace
