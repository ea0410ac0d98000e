#pragma once

// The hints (tooltips) of the row grid: which key or button does what in
// the cell at hand.

#include <QString>

namespace kx::reg {

enum class HintEvent {
    Focus,     // the grid gets the focus: the active cell's column
    Pointer,   // the pointer moves over a cell (modeless window)
    CellMove,  // the active cell moves (modal window)
};

// What the column is to the hints. The delivery column counts only in the
// program kinds that mark deliveries; the pick-list column is the column of
// the first pick list.
struct HintColumn {
    bool relation = false;
    bool delivery = false;
    bool pickList = false;
    bool rowHeader = false;
};

QString rowGridHint(HintEvent event, const HintColumn& column, bool english);

}  // namespace kx::reg
