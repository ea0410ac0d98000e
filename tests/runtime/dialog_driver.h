#pragma once

// Drives modal dialogs in offscreen tests: a step runs once the dialog is on
// the screen (inside its own event loop), keys and text reach its controls as
// a person's would, and a dialog left open by a failed step is hidden after a
// while so that the test fails instead of hanging.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

inline void whenShown(QWidget* dialog, std::function<void()> step, int giveUpMs = 5000) {
    auto* poll = new QTimer(dialog);  // goes with the dialog whatever happens
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> target(dialog);
    auto done = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        if (!target) {
            poll->deleteLater();
            return;
        }
        if (!*done && target->isVisible()) {
            *done = true;
            step();
            return;
        }
        if (*done && !target->isVisible()) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (clock->elapsed() > giveUpMs) {
            ADD_FAILURE() << (*done ? "the dialog stayed open" : "the dialog was never shown");
            poll->stop();
            poll->deleteLater();
            target->hide();
        }
    });
    poll->start(5);
}

inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Types the text character by character, as from the keyboard.
inline void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        pressKey(target, key, Qt::NoModifier, QString(c));
    }
}

inline void focusIn(QWidget* target) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(target, &event);
}

}  // namespace kx::test
