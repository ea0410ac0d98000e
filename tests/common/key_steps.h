#pragma once

// A typing sequence written as data, for the tables of typing tests: each
// step is text typed into the focused widget (\t Tab, \n Enter), or a key or
// a click named in angle brackets: "<Backtab>", "<Up>", "<Down>", "<Esc>",
// "<F2>", "<Backspace>", "<Ctrl+A>", or "<name>" for a click on the widget of that name in the
// buttons given. Every key goes through typing.h, to the widget focused at the time.

#include "common/typing.h"

#include <QMap>
#include <QStringList>

namespace kx::test {

inline void playSteps(const QStringList& steps, const QMap<QString, QWidget*>& buttons = {}) {
    static const QMap<QString, Qt::Key> keys{
        {"Backtab", Qt::Key_Backtab}, {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},       {"Esc", Qt::Key_Escape},
        {"F2", Qt::Key_F2},           {"Tab", Qt::Key_Tab},
        {"Enter", Qt::Key_Return},    {"Backspace", Qt::Key_Backspace}};
    for (const QString& step : steps) {
        if (step.size() > 2 && step.startsWith(u'<') && step.endsWith(u'>')) {
            const QString name = step.mid(1, step.size() - 2);
            if (keys.contains(name)) {
                press(keys.value(name));
            } else if (name == u"Ctrl+A") {
                press(Qt::Key_A, Qt::ControlModifier);
            } else if (QWidget* button = buttons.value(name)) {
                click(button);
            } else {
                ADD_FAILURE() << "no key or button named " << name.toStdString();
            }
            continue;
        }
        typeText(step);
    }
}

}  // namespace kx::test
