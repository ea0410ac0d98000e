#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

namespace kx::platform::grid {

// What the grid tells its window, each as a handler that may answer back
// through the event's fields. Columns and rows count from 1; a heading is
// row 0 or column 0.

// A key goes down, in editing or not. The handler may give another key
// (a Qt::Key) or 0, which swallows it.
struct KeyDownEvent {
    int keyCode = 0;
    Qt::KeyboardModifiers modifiers;
};

// A character is typed; another character code, or 0 to swallow it.
struct KeyPressEvent {
    int charCode = 0;
};

// The active cell is about to move from (col, row) to (newCol, newRow);
// setting cancel keeps it where it is.
struct LeaveCellEvent {
    int col = 0;
    int row = 0;
    int newCol = 0;
    int newRow = 0;
    bool cancel = false;
};

// A cell goes into editing (entering) or out of it, with whether the edit
// changed its text and whether the user gave the edit up (Esc), the cell
// keeping what it held: a window that takes an ended edit for the user's
// acceptance of the cell tells the two apart.
struct EditModeEvent {
    int col = 0;
    int row = 0;
    bool entering = false;
    bool changeMade = false;
    bool givenUp = false;
    // The typed number was refused with its message and the cell kept what
    // it held: no more the user's acceptance of the cell than Esc is.
    bool refused = false;
};

// A click on a cell or a heading (row 0 or column 0); pos in the grid's
// coordinates. With Shift the click extends the selection from the cell
// the last plain click or move made active, and the grid shows every row
// between them selected: selectedRows() then gives them all, so a window
// that marks rows marks what the user sees selected.
struct ClickEvent {
    int col = 0;
    int row = 0;
    QPoint pos;
    Qt::KeyboardModifiers modifiers;
};

struct GridEvents {
    std::function<void(KeyDownEvent&)> keyDown;
    std::function<void(KeyPressEvent&)> keyPress;
    // Also for writes by the program and for formula cells that follow them.
    std::function<void(int col, int row)> cellChanged;
    std::function<void(LeaveCellEvent&)> leaveCell;
    std::function<void(const EditModeEvent&)> editMode;
    std::function<void(const ClickEvent&)> click;
    std::function<void(const ClickEvent&)> doubleClick;
    std::function<void(const ClickEvent&)> rightClick;
    std::function<void(const ClickEvent&)> buttonClicked;
    // The selected cells or rows changed, by any means: a click with or
    // without Shift or Ctrl, a drag, the keys, a heading, the program.
    std::function<void()> selectionChanged;
    // The user dragged a column's border.
    std::function<void(int col)> columnWidthChanged;
    std::function<void(int oldTopRow, int newTopRow)> topRowChanged;
    std::function<void(bool gained)> focus;
    // The mouse rests over a cell: the hint the window gives for it, which
    // may follow the cell's text; the empty text shows none. Unset, the
    // cell's own tooltip is shown.
    std::function<QString(int col, int row)> toolTip;
};

}  // namespace kx::platform::grid
