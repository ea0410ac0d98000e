#pragma once

// The mouse on the grid stand-in: a click on a cell, as a user gives it.

#include "common/typing.h"
#include "platform/grid/spread_grid.h"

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

}  // namespace kx::test
