#pragma once

// The register window's detail-row grid Grid1 as the user edits it: the row
// relation look-up when a code cell is left, the header sums that follow a
// changed column, the row commands and the pick list of the keyboard.

#include "register/rows/delivery_marks.h"

#include <QPoint>
#include <QString>
#include <functional>

namespace kx::platform::grid {
struct KeyDownEvent;
struct KeyPressEvent;
struct EditModeEvent;
struct LeaveCellEvent;
class SpreadGrid;
}  // namespace kx::platform::grid

namespace kx::reg {

class RegisterWindow;

// Connects Grid1's events to the handlers below.
void wireRowGrid(RegisterWindow& w);

// A cell of the grid changed: the header fields summing its column follow.
void Grid1_Change(RegisterWindow& w, int col, int row);

// Fills the cells after the code cell (col, row) from the related record of
// key, with the customer's discount group and the derived price.
void HaeRivinRelaatioTiedot(RegisterWindow& w, int col, int row, const QString& key);

// How many rows, from the first, the grid holds as they were read or last
// stored; the rows after them were typed since, and Esc gives them up.
int storedRowCount(const platform::grid::SpreadGrid& g);
void setStoredRowCount(platform::grid::SpreadGrid& g, int rows);

void Grid1_KeyDown(RegisterWindow& w, platform::grid::KeyDownEvent& e);
void Grid1_KeyPress(RegisterWindow& w, platform::grid::KeyPressEvent& e);
void Grid1_EditMode(RegisterWindow& w, const platform::grid::EditModeEvent& e);
// The active cell moves on: a typed date completed, the pick list hidden.
void Grid1_LeaveCell(RegisterWindow& w, platform::grid::LeaveCellEvent& e);

// Shows the items as a local menu at the pointer (global position) and
// gives the chosen item's index, -1 when the menu was dismissed.
int popupMenu(const std::vector<DeliveryItem>& items, const QPoint& at);
using MenuChooser = std::function<int(const std::vector<DeliveryItem>& items, const QPoint& at)>;

// The right button released over cell (col, row): the delivery menu of the
// row's delivery cells, its choice written into the row.
void Grid1_RightClick(RegisterWindow& w, int col, int row, const QPoint& at,
                      const MenuChooser& choose = popupMenu);

// A click on a cell; on a column heading, when the definition's
// "Grid1 Sort" "SortEnabled" is true, the rows sort ascending by it.
void Grid1_Click(RegisterWindow& w, int col, int row);

// Where a pick list opened under a cell goes, in pixels of the window:
// below the cell (belowTop) when it fits in the window's inner height, else
// above it, shortened to the room above when that is too little.
struct PickListPlace {
    int top = 0;
    int height = 0;
};
PickListPlace pickListPlace(int belowTop, int cellHeight, int listHeight, int innerHeight);

}  // namespace kx::reg
