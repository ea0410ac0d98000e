#include "tools/translation/tools_openers.h"

#include "shell/shell_hooks.h"
#include "tools/translation/transl1.h"
#include "tools/translation/transl2.h"

#include <QPointer>

namespace kx::tools {

void openTerminologyEditor() {
    static QPointer<Transl2> editor;
    if (!editor) editor = new Transl2;
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void installTranslationTools() {
    shell::shellHooks().translationEditor = openTerminologyEditor;
    shell::shellHooks().translatorWindow = [] { openTranslatorWindow(); };
}

}  // namespace kx::tools
