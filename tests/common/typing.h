#pragma once

// Typing into a window as a person does: each key goes to the widget that
// has the focus at that moment (the grid, then the cell editor it opens, the
// next field after a Tab), through Qt's own key events. The window is shown
// and made active first, so that the focus moves as it does on a desktop.

#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiSubWindow>
#include <QString>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <QtTest/QTest>

namespace kx::test {

// Shows the window and waits until it is the active one (the offscreen
// platform activates at once; a real display may take a moment).
inline bool activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    for (int i = 0; i < 200 && !window.isActiveWindow(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    return window.isActiveWindow();
}

inline QWidget* focused() {
    QWidget* w = QApplication::focusWidget();
    if (!w) ADD_FAILURE() << "no widget has the focus to type into";
    return w;
}

// A key (Tab, Return, Escape, F2, …) to the focused widget.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* w = focused()) QTest::keyClick(w, key, modifiers);
    QApplication::processEvents();
}

// The characters one by one, each to the widget focused when it is typed.
// In the text, \t is Tab and \n is Enter.
inline void typeText(const QString& text) {
    for (QChar c : text) {
        if (c == u'\t') {
            press(Qt::Key_Tab);
        } else if (c == u'\n') {
            press(Qt::Key_Return);
        } else if (QWidget* w = focused()) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(w, QString(c));
            } else {
                // A letter beyond ASCII (ä, ö, å, é …) as a Finnish keyboard
                // gives it: its own key, the character as the event's text.
                const auto key = Qt::Key(c.unicode() < 0x100 ? c.toUpper().unicode() : 0);
                const auto shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
                QTest::sendKeyEvent(QTest::Press, w, key ? key : Qt::Key_unknown, QString(c),
                                    shift);
                if (QWidget* now = QApplication::focusWidget())
                    QTest::sendKeyEvent(QTest::Release, now, key ? key : Qt::Key_unknown,
                                        QString(c), shift);
            }
            QApplication::processEvents();
        }
    }
}

// A click on a point of a widget, as the mouse gives it.
inline void click(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    QApplication::processEvents();
}

// Where a window inside the main window has its close button: the middle
// of the button its title bar draws, in the window's coordinates.
inline QPoint closeButtonOf(QMdiSubWindow* sub) {
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = sub->windowFlags();
    title.titleBarState = sub->windowState() | QStyle::State_Active;
    title.rect = QRect(0, 0, sub->width(),
                       sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub));
    return sub->style()
        ->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, sub)
        .center();
}

}  // namespace kx::test
