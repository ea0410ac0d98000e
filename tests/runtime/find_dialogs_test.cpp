/*
 * Plays the user in three modal windows by queueing a step with whenShown and then running the
 * window, which blocks until that step closes it. Each window answers in its own way: frmEtsi
 * leaves "Ok" in its tag and keeps its fields, Dialog returns the selected line from GetFileName,
 * and SlctFilter writes the global ValintaTulos. Several tests run one window object twice to show
 * that nothing stale survives a cancel.
 */
#include "runtime/dialog.h"
#include "runtime/frm_etsi.h"
#include "runtime/handover.h"
#include "runtime/slct_filter.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/translation.h"
#include "dialog_driver.h"
#include "runtime/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace core = kx::core;
using kx::runtime::Dialog;
using kx::runtime::frmEtsi;
using kx::runtime::SlctFilter;
using kx::runtime::ValintaTulos;
using kx::test::pressKey;
using kx::test::typeText;
using kx::test::whenShown;

namespace {

// The core context and the handover values are shared by the whole process, so they are reset on
// both sides of a test.
class FindDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        core::resetContext();
        kx::runtime::resetHandover();
    }
    void TearDown() override {
        core::resetContext();
        kx::runtime::resetHandover();
        // One test below installs a translation table of two rows. Loading the built-in tables
        // again keeps it away from later tests.
        core::loadBuiltInTables(kx::test::dataPath(""));
    }
};

// ---- frmEtsi ------------------------------------------------------------------

TEST_F(FindDialogs, FindConfirmedWithEnterKeepsTheTextTheOptionAndTheCallersCriterion) {
    frmEtsi find;
    find.Label1->setText("Nimi");
    // The caller parks its search criterion in the label's tag, and a confirmed search must hand
    // it back untouched.
    kx::runtime::setTag(find.Label1, "NIMI LIKE 'a*'");
    whenShown(&find, [&] {
        find.Text1->clear();
        typeText(find.Text1, "Oy");
        find.Option1_0->setChecked(true);
        pressKey(find.Text1, Qt::Key_Return);  // the find-next button is the default
    });
    find.exec();
    // The window is only hidden when exec returns, so its tag and fields can still be read.
    EXPECT_EQ(find.tag(), "Ok");
    EXPECT_EQ(find.Text1->text(), "Oy");
    EXPECT_TRUE(find.Option1_0->isChecked());
    EXPECT_EQ(kx::runtime::tagOf(find.Label1), "NIMI LIKE 'a*'");
    EXPECT_FALSE(find.isVisible());
}

TEST_F(FindDialogs, FindNextButtonConfirmsAndTheAnywhereOptionIsPreselected) {
    frmEtsi find;
    // Checked before the window is shown: the choice comes with the construction.
    EXPECT_TRUE(find.Option1_1->isChecked());
    whenShown(&find, [&] { find.OKButton->click(); });
    find.exec();
    EXPECT_EQ(find.tag(), "Ok");
}

TEST_F(FindDialogs, EscAndCancelNeverPassForAConfirmation) {
    frmEtsi find;
    // A confirmation first, so that a stale "Ok" would show.
    whenShown(&find, [&] { find.OKButton->click(); });
    find.exec();
    ASSERT_EQ(find.tag(), "Ok");

    // Set between two runs of the same window. A confirmation would keep this tag, while Esc has
    // to drop it together with the typed text.
    kx::runtime::setTag(find.Label1, "criterion");
    whenShown(&find, [&] {
        typeText(find.Text1, "x");
        pressKey(find.Text1, Qt::Key_Escape);
    });
    find.exec();
    EXPECT_EQ(find.tag(), "");
    EXPECT_EQ(find.Text1->text(), "");  // unloaded: a fresh window
    EXPECT_EQ(kx::runtime::tagOf(find.Label1), "");
    EXPECT_TRUE(find.Option1_1->isChecked());

    // Each way of closing is preceded by a new confirmation, so the tag holds "Ok" and has to be
    // emptied again.
    whenShown(&find, [&] { find.OKButton->click(); });
    find.exec();
    whenShown(&find, [&] { find.CancelButton->click(); });
    find.exec();
    EXPECT_EQ(find.tag(), "");

    whenShown(&find, [&] { find.OKButton->click(); });
    find.exec();
    // Closing the window itself does not pass through the Cancel button, so it needs a check of
    // its own.
    whenShown(&find, [&] { find.close(); });
    find.exec();
    EXPECT_EQ(find.tag(), "");
}

TEST_F(FindDialogs, FinnishEditionKeepsTheDesignedTexts) {
    frmEtsi find;
    EXPECT_EQ(find.windowTitle(), "Etsi");
    EXPECT_EQ(find.OKButton->text(), "Etsi seuraava");
    EXPECT_EQ(find.CancelButton->text(), "Peruuta");
    EXPECT_EQ(find.Option1_0->text(), "Tekstin alusta");
    EXPECT_EQ(find.Option1_1->text(), QString::fromUtf8("Tekstistä"));
}

TEST_F(FindDialogs, EnglishEditionShowsTheEnglishTextsTranslated) {
    // A row starts with the English text, and its third column holds the Finnish one. With the
    // user language FIN, "Cancel" becomes "Peru"; "Find" has no row and stays English. Table,
    // edition and language are all set before the window is built.
    core::setTranslationTable(core::TranslationTable(
        {{"Cancel", "", "Peru", "", "", "", ""}, {"Find next", "", "Hae", "", "", "", ""}}));
    core::setEdition("UK");
    core::KayttoKieli = "FIN";
    frmEtsi find;
    EXPECT_EQ(find.windowTitle(), "Find");
    EXPECT_EQ(find.Frame1->title(), "Find");
    EXPECT_EQ(find.OKButton->text(), "Hae");
    EXPECT_EQ(find.CancelButton->text(), "Peru");
    EXPECT_EQ(find.Option1_0->text(), "Find from beginning of the text");
}

// ---- Dialog (list pick) ---------------------------------------------------------

QString pick(Dialog& dialog, std::function<void()> step) {
    // The step is queued first because GetFileName blocks until the dialog closes.
    whenShown(&dialog, std::move(step));
    return dialog.GetFileName();
}

TEST_F(FindDialogs, GetFileNameAnswersTheSelectedLineOnlyWhenConfirmed) {
    Dialog dialog;
    dialog.setWindowTitle("Tiedoston valinta");
    // Added out of order on purpose. The list sorts itself, so row 1 below is viite_2.txt and not
    // the second line added.
    dialog.List1->addItems({"viite_2.txt", "viite_1.txt", "viite_3.txt"});
    EXPECT_EQ(dialog.List1->item(0)->text(), "viite_1.txt");  // kept sorted

    EXPECT_EQ(pick(dialog, [&] {
                  dialog.List1->setCurrentRow(1);
                  dialog.OKButton->click();
              }),
              "viite_2.txt");
}

TEST_F(FindDialogs, CancelAnswersNothingEvenWithALineSelected) {
    Dialog dialog;
    dialog.List1->addItems({"a.txt", "b.txt"});
    EXPECT_EQ(pick(dialog, [&] {
                  dialog.List1->setCurrentRow(0);
                  dialog.CancelButton->click();
              }),
              "");
    EXPECT_EQ(dialog.tag(), "");
}

TEST_F(FindDialogs, OkWithoutASelectedLineAnswersNothing) {
    Dialog dialog;
    dialog.List1->addItems({"a.txt", "b.txt"});
    EXPECT_EQ(pick(dialog, [&] {
                  // clearSelection leaves the current row alone, so the answer has to depend on
                  // the selection.
                  dialog.List1->clearSelection();
                  dialog.OKButton->click();
              }),
              "");
    // The confirmation is recorded all the same, so "Ok" alone does not tell the caller that a
    // line was picked.
    EXPECT_EQ(dialog.tag(), "Ok");
}

TEST_F(FindDialogs, ADoubleClickOnALineAnswersThatLine) {
    Dialog dialog;
    dialog.List1->addItems({"a.txt", "b.txt"});
    // The signal is raised directly and no row is picked first; the clicked item has to be enough
    // for the answer.
    EXPECT_EQ(pick(dialog, [&] { emit dialog.List1->itemDoubleClicked(dialog.List1->item(1)); }),
              "b.txt");
}

// ---- SlctFilter -------------------------------------------------------------------

QPoint centreOf(QListWidget* list, int row) {
    // The rectangle is in viewport coordinates and depends on the layout, so this is called from
    // inside a step, once the list is on screen.
    return list->visualItemRect(list->item(row)).center();
}

// Sends a full click to the viewport, which is where a list view receives mouse events. sendEvent
// delivers at once, so any effect of the release is visible as soon as this returns. The point may
// lie outside the list.
void releaseAt(QListWidget* list, QPoint viewportPoint) {
    QMouseEvent press(QEvent::MouseButtonPress, viewportPoint,
                      list->viewport()->mapToGlobal(viewportPoint), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, viewportPoint,
                        list->viewport()->mapToGlobal(viewportPoint), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

TEST_F(FindDialogs, SlctFilterLeavesTheClickedLineInValintaTulos) {
    // An old value is planted to show that building the window, before it is even shown, empties
    // the global.
    ValintaTulos = "earlier";
    SlctFilter filter;
    EXPECT_EQ(ValintaTulos, "");  // emptied on load
    filter.setWindowTitle("Tilikauden vaihto");
    filter.List1->addItems({"2023", "2024", "2025"});
    whenShown(&filter, [&] { releaseAt(filter.List1, centreOf(filter.List1, 1)); });
    filter.exec();
    EXPECT_EQ(ValintaTulos, "2024");
    EXPECT_EQ(filter.List1->currentRow(), 1);
    EXPECT_FALSE(filter.isVisible());
}

TEST_F(FindDialogs, SlctFilterEnterAcceptsThePreselectedLineAndEscLeavesNothing) {
    SlctFilter filter;
    filter.List1->addItems({"2023", "2024"});
    filter.List1->setCurrentRow(0);
    whenShown(&filter, [&] { pressKey(filter.List1, Qt::Key_Return); });
    filter.exec();
    EXPECT_EQ(ValintaTulos, "2023");

    // The second run begins with "2023" still in the global, so Esc must clear it and not merely
    // leave it alone.
    whenShown(&filter, [&] { pressKey(filter.List1, Qt::Key_Escape); });
    filter.exec();
    EXPECT_EQ(ValintaTulos, "");
}

TEST_F(FindDialogs, SlctFilterIgnoresAButtonReleasedOutsideTheList) {
    SlctFilter filter;
    filter.List1->addItems({"2023", "2024"});
    bool stillShown = false;
    whenShown(&filter, [&] {
        // Only x is outside: five pixels down would otherwise be level with the first line, so a
        // check of the height alone would take it for a click on 2023.
        const QPoint outside(filter.List1->viewport()->width() + 40, 5);
        releaseAt(filter.List1, outside);
        stillShown = filter.isVisible();
        // The window is still open here, and without a key to close it exec would not return.
        pressKey(filter.List1, Qt::Key_Escape);
    });
    filter.exec();
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(ValintaTulos, "");
}

TEST_F(FindDialogs, SlctFilterClosedFromTheTitleBarIsFresh) {
    SlctFilter filter;
    filter.List1->addItems({"2023", "2024"});
    filter.List1->setCurrentRow(1);
    whenShown(&filter, [&] { filter.close(); });
    filter.exec();
    EXPECT_EQ(ValintaTulos, "");
    // Closing drops the preselected row too, so the next use starts with nothing chosen.
    EXPECT_EQ(filter.List1->currentRow(), -1);
}

TEST_F(FindDialogs, SlctFilterListFollowsTheWindowSize) {
    SlctFilter filter;
    filter.resize(400, 300);
    filter.show();
    // Lets the pending show and resize events through before the sizes are read.
    QApplication::processEvents();
    // The list keeps four pixels less than the window in both directions, 400 - 4 and 300 - 4,
    // while the panel takes the full height.
    EXPECT_EQ(filter.List1->width(), 396);
    EXPECT_EQ(filter.List1->height(), 296);
    EXPECT_EQ(filter.Panel3D1->height(), 300);
    filter.hide();
}

}  // namespace
