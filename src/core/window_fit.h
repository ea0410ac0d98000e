#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace kx::core {

// Set by the restore of a window's place on a window that got the size it
// was left at: the fitting to its content does not grow it again. (Grown to
// show a grid's every column or a margin beside a field the window moves
// with its edge, it opened wider than the user had left it, and wider at
// every opening.)
inline constexpr char kSizeRestoredProperty[] = "kxSizeRestored";

// A window whose fields need more room than the screen (or the main
// window's work area) has is shown through a scroll area: its layout and
// its fields move, as they are, into the scrolled part, and the window
// itself stays the same object with the same named controls. False when
// the window has nothing to move (no layout and no fields) or was moved
// already.
bool showThroughScrollArea(QWidget* window);

// The room a window's fields need: its layout's minimum, its own minimum.
QSize neededSize(const QWidget* window);

// What a window's content lacks to show whole: the width its widest grid
// lacks for all its visible columns (and its vertical scroll bar), the
// width and height fields placed past its edges or a scrolled design larger
// than its view lack, and the height its lists lack to show a few rows.
QSize sizeLackingForContent(QWidget* inner);

// What the window's lists lack in height to show that many rows each: a
// list that grows with its window and shows fewer has the difference.
int heightLackingForRows(const QWidget* window, int rows);

// Puts a window's frame (its title bar's top-left corner) at the point, as a
// window's place is kept. A window that exists on the screen's side but has
// not shown yet does not know its frame: moved as a widget, its inside would
// go to the point and its title bar above it, so that each opening of a
// window whose place was saved put it a title bar higher. The frame's place
// goes to the platform then, which puts the frame there when it shows.
void moveWindowFrame(QWidget* window, const QPoint& frameTopLeft);

// The rows a list shows at the least when its window opens.
inline constexpr int kListRowsShown = 6;

// A window of its own as it first shows: no larger than the free area of
// its screen (without the desktop's panels, with its frame), scrolled where
// its fields need more, tall enough for its lists to show a few rows where
// the screen has the room, and wholly on the screen; one the program has not
// placed itself is centred on the window it belongs to (the main window).
// Menus, tool tips, the main window itself and maximised windows are left
// as they are.
void fitIntoScreen(QWidget* window, const QWidget* over);

// Watches every window of its own the program shows and fits each into its
// screen the first time it shows. Made by the main window, over which the
// new windows are centred.
void fitEveryWindowIntoScreen(QWidget* mainWindow);

}  // namespace kx::core
