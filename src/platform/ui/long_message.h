#pragma once

// A message whose text is taller than the screen can show (a list of two
// hundred names) in a window that scrolls, with the buttons always on
// screen; a message box of that height would put its buttons off the
// bottom of the screen.

#include <QMessageBox>
#include <QString>

#include <utility>
#include <vector>

namespace kx::platform::ui {

// The buttons of a style's button code in their order, with the answer
// each gives; the message box and the scrolling window both show these.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsFor(int buttons);

// True when the text's lines need more than about half of the screen.
bool messageTooTall(const QString& prompt);

// Shows the message in the scrolling window: the style's icon and buttons,
// the default button as the style says. The answer as the message box
// gives it (Escape and the close box give the cancelling answer).
int showLongMessage(const QString& prompt, int messageStyle, const QString& title);

}  // namespace kx::platform::ui
