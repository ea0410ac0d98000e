#pragma once

class QPrinter;

namespace kx::platform::ui {

// The program's one printer, kept for the whole process like the prompt
// service: the printer dialog leaves the user's choice on it and every
// printed report goes to it, so a choice made once holds until changed.
QPrinter& currentPrinter();

}  // namespace kx::platform::ui
