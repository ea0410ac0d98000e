#pragma once

#include <QString>

namespace kx::runtime {

// Process-wide values through which the shared dialogs and their openers hand
// over what the dialog's own tag cannot carry. Set and read on the window
// thread only.

// The line the user chose in the list selection window SlctFilter; empty
// after a cancel and whenever the window is loaded.
inline QString ValintaTulos;

// The text editor frmEditor reads these when it loads: the file to load and
// save (empty: the caller fills and reads the text itself), the caption
// (empty: the file name) and the display mode (1: no word wrap, both scroll
// bars; anything else: word wrap with a vertical scroll bar).
inline QString EditoriTiedosto;
inline QString EditoriOtsikko;
inline int EditoriTila = 0;

// Back to the values a fresh process starts with (for tests).
void resetHandover();

}  // namespace kx::runtime
