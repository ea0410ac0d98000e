#pragma once

// The mouse on the grid stand-in: a click on a cell, as a user gives it.

#include "common/typing.h"
#include "platform/grid/spread_grid.h"

#include <QMouseEvent>

namespace kx::test {

// A click on a cell of a grid, as the mouse gives it; with modifiers, the
// keys held down as it clicks (Shift to extend the selection).
inline void clickCell(platform::grid::SpreadGrid& grid, int col, int row,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    grid.showCell(col, row);
    QApplication::processEvents();
    const QRect cell = grid.cellRect(col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                      cell.center() - grid.viewport()->pos());
    QApplication::processEvents();
}

// A click as the window system delivers a hand's click: the pointer comes
// to the cell, the button goes down, the hand trembles a pixel with the
// button held, the button comes up; the keys held all the while.
inline void handClickCell(platform::grid::SpreadGrid& grid, int col, int row,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    grid.showCell(col, row);
    QApplication::processEvents();
    const QPoint at = grid.cellRect(col, row).center() - grid.viewport()->pos();
    QTest::mouseMove(grid.viewport(), at);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, modifiers, at);
    QMouseEvent tremble(QEvent::MouseMove, at + QPoint(1, 1),
                        grid.viewport()->mapToGlobal(at + QPoint(1, 1)), Qt::NoButton,
                        Qt::LeftButton, modifiers);
    QApplication::sendEvent(grid.viewport(), &tremble);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, modifiers, at + QPoint(1, 1));
    QApplication::processEvents();
}

}  // namespace kx::test
