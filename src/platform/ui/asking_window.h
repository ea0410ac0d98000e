#pragma once

class QWidget;

namespace kx::platform::ui {

// The window a question, a message or a file dialog belongs to: the window
// of the program that was shown or activated last and is still on the
// screen. The active window alone was not enough: just after a file dialog
// closes, and while a window of its own is still coming up, the desktop has
// not yet handed the activation on, and a message made without its window
// came over the main window, hiding the window that asked.
QWidget* askingWindow();

}  // namespace kx::platform::ui
