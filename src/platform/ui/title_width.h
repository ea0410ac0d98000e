#pragma once

// The width a window needs for its own title: the desktop elides a title
// that is wider than its window ("Maksu… irjaus"), so a dialog is made at
// least this wide.

#include <QString>

class QWidget;

namespace kx::platform::ui {

// The title's text in the title bar's (bold) font, with room for the window
// icon and the title bar's buttons.
int widthForTitle(const QString& title);

// Widens the window (within its maximum and the screen) so that its title
// shows whole. Does nothing to a window wide enough.
void widenForTitle(QWidget* window);

}  // namespace kx::platform::ui
