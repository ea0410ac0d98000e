#include "platform/ui/prompt.h"

#include "common/screenshot.h"
#include "platform/ui/long_message.h"
#include "platform/ui/title_width.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <vector>

namespace ui = kx::platform::ui;

TEST(ScriptedPrompts, RecordsMessagesAndAnswersFromTheScript) {
    ui::ScriptedPrompts script;
    ui::setApplicationTitle("Laskutus");
    script.answer(ui::answer::Retry);
    EXPECT_EQ(ui::MsgBox("Levy täynnä", ui::style::AbortRetryIgnore + ui::style::Critical,
                         "Virhetilanne"),
              ui::answer::Retry);
    // Unscripted: the style's default button, so a forgotten answer never blocks.
    EXPECT_EQ(ui::MsgBox("Jatketaanko?", ui::style::YesNo + ui::style::DefaultButton2),
              ui::answer::No);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "Virhetilanne");
    EXPECT_EQ(script.shown()[1].title, "Laskutus");  // no title: the application's
    EXPECT_EQ(script.shown()[1].prompt, "Jatketaanko?");
}

TEST(ScriptedPrompts, InputBoxCancelIsNullopt) {
    ui::ScriptedPrompts script;
    script.type(std::nullopt);
    EXPECT_FALSE(ui::InputBox("Salasana").has_value());
    EXPECT_EQ(ui::InputBox("Nimi", "", "oletus").value(), "oletus");
}

// Regression: a message listing two hundred names was a message box taller
// than the screen, its OK button below the bottom edge. Such a text comes
// in a window that fits the screen and scrolls; the keys answer it as the
// message box does. Short texts stay in the message box.
TEST(QtPrompts, ALongListFitsTheScreenAndScrolls) {
    QStringList names;
    for (int i = 1; i <= 200; ++i) names << QStringLiteral("Tekijä %1").arg(i);
    const QString text =
        QStringLiteral("Täydennä seuraavien palkansaajien tiedot.\n\n") + names.join(u'\n');
    EXPECT_TRUE(ui::messageTooTall(text));
    EXPECT_FALSE(ui::messageTooTall(QStringLiteral("Lisättiin uusia palkansaajia 2 kpl.")));
    const struct {
        int style;
        Qt::Key key;
        int answer;
    } cases[] = {{ui::style::Information, Qt::Key_Return, ui::answer::Ok},
                 {ui::style::YesNo + ui::style::DefaultButton2, Qt::Key_Return, ui::answer::No},
                 {ui::style::YesNo, Qt::Key_Escape, ui::answer::No},
                 {ui::style::OkCancel, Qt::Key_Escape, ui::answer::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("longMessage"));
            const QRect area = dialog->screen()->availableGeometry();
            EXPECT_LE(dialog->frameGeometry().height(), area.height());
            auto* shown = dialog->findChild<QPlainTextEdit*>(QStringLiteral("longMessageText"));
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->toPlainText().endsWith(QStringLiteral("Tekijä 200")));
            EXPECT_TRUE(shown->verticalScrollBar()->maximum() > 0);
            seen = true;
            if (c.style == ui::style::Information)
                kx::test::keepPicture(*dialog, "long_message.png", dialog->size());
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            QTest::keyClick(focus, c.key);
        });
        EXPECT_EQ(
            ui::QtPromptService().messageBox(text, c.style, QStringLiteral("Palkkojen tuonti")),
            c.answer);
        EXPECT_TRUE(seen);
    }
}

// A message box and an input box sized themselves by their text, so a title
// longer than the text was elided by the desktop ("Maksu… irjaus"). Each is
// at least as wide as its own title.
TEST(QtPrompts, AMessageAndAnInputBoxAreAsWideAsTheirTitles) {
    const QString title = QStringLiteral("Maksutapahtumien kirjaus - tositenumero");
    const int wanted = ui::widthForTitle(title);
    ASSERT_GT(wanted, 200);
    int messageWidth = 0, inputWidth = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        messageWidth = box->width();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Return);
    });
    ui::QtPromptService().messageBox(QStringLiteral("OK?"), ui::style::Information, title);
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        inputWidth = box->width();
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<QString> typed =
        ui::QtPromptService().inputBox(QStringLiteral("Numero"), title, QString());
    EXPECT_EQ(typed.value_or(QString()), QStringLiteral("12"));
    EXPECT_GE(messageWidth, wanted);
    EXPECT_GE(inputWidth, wanted);
}

// A window's second question in a row came up over the main window: when the
// first box closed no window was active yet, so the second box had no owner
// and the desktop raised the main window over the window that asked, which
// looked closed to the user. Every box of a run belongs to the window that
// asked.
TEST(QtPrompts, QuestionsInARowBelongToTheWindowThatAsks) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Laskujen muodostus"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<QWidget*> owners;
    std::function<void()> answer = [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        owners.push_back(box->parentWidget());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Return);
    };
    for (int i = 0; i < 3; ++i) {
        QTimer::singleShot(0, answer);
        ui::QtPromptService().messageBox(QStringLiteral("Jatketaanko?"),
                                         ui::style::OkCancel | ui::style::Information,
                                         QStringLiteral("Laskujen muodostus"));
    }
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        owners.push_back(box->parentWidget());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Escape);
    });
    ui::QtPromptService().inputBox(QStringLiteral("Tositenumero"),
                                   QStringLiteral("Maksujen kirjaus"), QString());
    ASSERT_EQ(owners.size(), 4u);
    for (QWidget* owner : owners) EXPECT_EQ(owner, &window);
}
