#pragma once

class QLineEdit;

namespace kx::runtime {

// A criteria or search box keeps what was last typed into it. Entering the
// box, by Tab, by a click or by coming back to its window, selects that text
// so what the user types next replaces it instead of landing inside it. The
// first click after entering selects; a further click places the cursor for
// editing, as in any box.
void selectsOnEntry(QLineEdit* box);

}  // namespace kx::runtime
