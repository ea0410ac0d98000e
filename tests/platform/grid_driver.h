#pragma once

// Drives a SpreadGrid in offscreen tests as a person would: keys go to the
// cell editor while one is open and to the grid otherwise.

#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace kx::test {

// The widget a key reaches: the open editor's line, or the grid.
inline QWidget* keyTarget(kx::platform::grid::SpreadGrid& grid) {
    if (grid.isEditing()) {
        for (QLineEdit* line : grid.viewport()->findChildren<QLineEdit*>())
            if (!line->isHidden() && (!line->parentWidget() || !line->parentWidget()->isHidden()))
                return line;
        for (QComboBox* combo : grid.viewport()->findChildren<QComboBox*>())
            if (!combo->isHidden()) return combo;
    }
    return &grid;
}

inline void key(kx::platform::grid::SpreadGrid& grid, int code,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = keyTarget(grid);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(keyTarget(grid), &release);
}

// Types the characters one by one, as keys with their text.
inline void type(kx::platform::grid::SpreadGrid& grid, const QString& text) {
    for (QChar c : text) {
        const int code = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        key(grid, code, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

// A grid shown offscreen, under the Finnish number characters.
struct FinnishGrid {
    FinnishGrid(int cols, int rows) {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        grid.setColumnCount(cols);
        grid.setRowCount(rows);
        grid.setNumberCharacters(u',', QChar(0x00A0));
        grid.resize(600, 300);
        grid.show();
        grid.setActiveCell(1, 1);
    }
    ~FinnishGrid() { QLocale::setDefault(QLocale::c()); }
    kx::platform::grid::SpreadGrid grid;
};

}  // namespace kx::test
