#include "core/window_fit.h"

#include "platform/ui/prompt.h"
#include "platform/ui/title_width.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QTest>

using kx::core::fitEveryWindowIntoScreen;

namespace {

// A dialog whose fields need the given room, with a named box among them.
struct FieldsDialog {
    explicit FieldsDialog(QWidget* parent, QSize fields) : dialog(parent) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* box = new QLineEdit(&dialog);
        box->setObjectName(QStringLiteral("txtNimi"));
        auto* wide = new QLabel(QStringLiteral("Kentät"), &dialog);
        wide->setMinimumSize(fields);
        layout->addWidget(box);
        layout->addWidget(wide);
    }
    QDialog dialog;
};

class WindowFit : public ::testing::Test {
  protected:
    void SetUp() override {
        main_.setObjectName(QStringLiteral("MDIForm1"));
        main_.setGeometry(QRect(QPoint(60, 40), QSize(900, 560)));
        main_.show();
        fitEveryWindowIntoScreen(&main_);
        QApplication::processEvents();
    }
    QRect screen() const { return main_.screen()->availableGeometry(); }
    QWidget main_;
};

}  // namespace

// The backup window was wider than the screen, with its only close button
// off it: a window whose fields need more than the screen shows them through
// a scroll area, inside the screen, and keeps its named fields.
TEST_F(WindowFit, AWindowLargerThanTheScreenScrollsInsideIt) {
    const QSize sizes[] = {{1500, 200}, {400, 900}, {1600, 1000}};
    for (const QSize& size : sizes) {
        FieldsDialog d(&main_, size);
        d.dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen().contains(d.dialog.frameGeometry()))
            << size.width() << "x" << size.height();
        EXPECT_NE(d.dialog.findChild<QScrollArea*>(), nullptr);
        auto* box = d.dialog.findChild<QLineEdit*>(QStringLiteral("txtNimi"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->window(), &d.dialog);
    }
}

// Dialogs opened in the screen's top-left corner over the main window's
// menus: one the program has not placed comes over the main window's
// middle; one placed outside the screen comes back onto it; one placed
// inside stays.
TEST_F(WindowFit, AWindowComesOverTheMainWindowAndStaysOnTheScreen) {
    {
        FieldsDialog d(&main_, QSize(300, 120));
        d.dialog.show();
        QApplication::processEvents();
        const QPoint middle = d.dialog.frameGeometry().center();
        EXPECT_LE(std::abs(middle.x() - main_.frameGeometry().center().x()), 2);
        EXPECT_LE(std::abs(middle.y() - main_.frameGeometry().center().y()), 2);
        EXPECT_EQ(d.dialog.findChild<QScrollArea*>(), nullptr);
    }
    {
        FieldsDialog d(&main_, QSize(300, 120));
        d.dialog.move(5000, 4000);
        d.dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen().contains(d.dialog.frameGeometry()));
    }
    {
        FieldsDialog d(&main_, QSize(300, 120));
        d.dialog.move(20, 30);
        d.dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(d.dialog.pos(), QPoint(20, 30));
    }
}

// The water invoice run opened with its meter list squeezed to two and a
// half rows: a window whose list grows with it opens tall enough for the
// list to show a few rows, where the screen has the room; a strip of fixed
// height is left as it is.
TEST_F(WindowFit, AListSqueezedToARowOrTwoGetsRoomForAFew) {
    QDialog dialog(&main_);
    auto* layout = new QVBoxLayout(&dialog);
    auto* fields = new QLabel(QStringLiteral("Laskujen tiedot"), &dialog);
    fields->setMinimumHeight(300);
    auto* list = new QTableWidget(20, 3, &dialog);
    auto* strip = new QTableWidget(1, 3, &dialog);
    strip->setMaximumHeight(40);
    layout->addWidget(fields);
    layout->addWidget(list);
    layout->addWidget(strip);
    dialog.resize(500, 340);
    dialog.show();
    QApplication::processEvents();
    const int row = list->verticalHeader()->defaultSectionSize();
    EXPECT_GE(list->viewport()->height(), kx::core::kListRowsShown * row);
    EXPECT_LE(strip->height(), 40);
    EXPECT_TRUE(screen().contains(dialog.frameGeometry()));
}

// A small dialog with a long title had it elided by the desktop
// ("Verokortti… täydennys"): a window of its own is widened for its title.
TEST_F(WindowFit, ADialogIsWideEnoughForItsOwnTitle) {
    FieldsDialog small(&main_, QSize(80, 40));
    small.dialog.setWindowTitle(QStringLiteral("Verokorttitietojen täydennys palkansaajille"));
    small.dialog.resize(120, 80);
    small.dialog.show();
    QApplication::processEvents();
    EXPECT_GE(small.dialog.width(), kx::platform::ui::widthForTitle(small.dialog.windowTitle()));
    EXPECT_TRUE(screen().contains(small.dialog.frameGeometry()));
}

// A window made without a parent went behind the main window when a message
// over the main window closed (the transfer window, the VAT return window
// after the settings window): it is the main window's now, so the desktop
// keeps it in front of it.
TEST_F(WindowFit, AWindowWithoutAParentStaysInFrontOfTheMainWindow) {
    QWidget own;
    own.setWindowTitle(QStringLiteral("Siirto"));
    own.resize(300, 200);
    own.show();
    QApplication::processEvents();
    ASSERT_NE(own.windowHandle(), nullptr);
    EXPECT_EQ(own.windowHandle()->transientParent(), main_.windowHandle());
}

// A window of its own narrower than its grid's columns cut the last column
// at its right edge (the customers opened from a "+" button): it opens wide
// enough for them, inside the screen.
TEST_F(WindowFit, AWindowOpensWideEnoughForItsGridsColumns) {
    QWidget own;
    auto* layout = new QVBoxLayout(&own);
    auto* grid = new QTableWidget(3, 3, &own);
    for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, 150);
    layout->addWidget(grid);
    own.resize(300, 260);
    own.show();
    QApplication::processEvents();
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    EXPECT_TRUE(screen().contains(own.frameGeometry()));
}

// A message asked while a window of its own was coming up was made over the
// main window; closing it brought the main window to the front, over the
// window the user worked in (the transfer window after its first message).
// The window of its own shown last comes back to the front.
TEST_F(WindowFit, AClosedMessageGivesTheFrontBackToTheWindowShownLast) {
    QWidget own;
    own.setWindowTitle(QStringLiteral("Siirto"));
    own.resize(300, 200);
    own.show();
    QApplication::processEvents();
    main_.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main_);
    QDialog message(&main_);
    message.setWindowTitle(QStringLiteral("Kirjanpito"));
    message.show();
    QApplication::processEvents();
    message.hide();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &own);
}

// A question from a window of its own that was not the last one shown (the
// transfer window asking while the VAT return window was open too) gave the
// front to the window shown last when it was answered, so the window that
// asked went behind another. A question belongs to the window that asks it:
// the message is made over that window, also when it asks at once after
// its own dialog closed or while it is still coming up, before the desktop
// has made it the active window, and after the answer that window is the
// active one.
TEST_F(WindowFit, AnAnsweredQuestionLeavesTheWindowThatAskedInFront) {
    enum class Before { Nothing, ItsDialogClosed, ItCameUp };
    const struct {
        const char* name;
        Before before;
    } cases[] = {{"asked while active", Before::Nothing},
                 {"asked as its dialog closed", Before::ItsDialogClosed},
                 {"asked while coming up", Before::ItCameUp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget transfer;
        transfer.setWindowTitle(QStringLiteral("Siirto"));
        transfer.resize(300, 200);
        QWidget vat;
        vat.setWindowTitle(QStringLiteral("Arvonlisäveroilmoitus"));
        vat.resize(300, 200);
        if (c.before != Before::ItCameUp) {
            transfer.show();
            QApplication::processEvents();
            vat.show();  // the last one shown
            vat.activateWindow();
            QApplication::processEvents();
            transfer.activateWindow();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), &transfer);
        } else {
            vat.show();
            vat.activateWindow();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), &vat);
        }
        if (c.before == Before::ItsDialogClosed) {
            QDialog settings(&transfer);
            QTimer::singleShot(0, &settings, [&settings] {
                QTest::keyClick(
                    QApplication::focusWidget() ? QApplication::focusWidget() : &settings,
                    Qt::Key_Escape);
            });
            settings.exec();
        } else if (c.before == Before::ItCameUp) {
            transfer.show();
        }
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&parent] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_Return);
        });
        kx::platform::ui::QtPromptService().messageBox(QStringLiteral("Siirretäänkö?"),
                                                       kx::platform::ui::style::YesNo, {});
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(parent, &transfer);
        EXPECT_EQ(QApplication::activeWindow(), &transfer);
        ASSERT_NE(transfer.windowHandle(), nullptr);
        EXPECT_EQ(transfer.windowHandle()->transientParent(), main_.windowHandle());
    }
}

// A menu command whose first question is answered before its window opens
// (the tax card transfer asking whether to go on with the old way): the
// window the answer opened went behind the window of its own shown before
// it, which was brought back over it. The window the answer opened stays
// the active one.
TEST_F(WindowFit, AWindowTheAnswerOpenedStaysInFront) {
    QWidget import;
    import.setWindowTitle(QStringLiteral("Palkkojen tuonti 1"));
    import.resize(300, 200);
    import.show();
    QApplication::processEvents();
    main_.activateWindow();
    QApplication::processEvents();
    QWidget taxCards;
    taxCards.setWindowTitle(QStringLiteral("Verokorttien suorasiirto"));
    taxCards.resize(300, 200);
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Escape);
    });
    kx::platform::ui::QtPromptService().messageBox(QStringLiteral("Jatketaanko?"),
                                                   kx::platform::ui::style::OkCancel, {});
    taxCards.show();
    taxCards.activateWindow();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &taxCards);
}
