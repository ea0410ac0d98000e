#pragma once

namespace kx::tools {

// Opens the terminology editor, or brings it forward when it is open.
void openTerminologyEditor();
// Installs the translation tools into the shell's start-up.
void installTranslationTools();

}  // namespace kx::tools
