// The definition editor of the register window: its form definition opened
// in the text editor, from a right click on the toolbar with Shift, Ctrl and
// Alt held or from the toolbar's context menu (window managers often keep
// that click for themselves). The changed definition takes effect the next
// time a window opens it.

#include "register/register_window.h"

#include "core/context.h"
#include "core/translation.h"
#include "register/definitions/definition_text.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace {

QString definitionFile(const QString& name) {
    return name.contains(u'/') ? name : definitionPath(name);
}

}  // namespace

bool RegisterWindow::definitionEditorAllowed() const {
    // A sub-user of the remote service never edits the shared definitions.
    if (core::EtaPalvelu && shell::PalveluKayttaja) return false;
    const QString name = definitionName();
    if (!name.contains(u'.')) return false;
    const QFileInfo file(definitionFile(name));
    return file.exists() && file.isWritable();
}

void RegisterWindow::openDefinitionEditor() {
    if (!definitionEditorAllowed()) return;
    runtime::EditoriTiedosto = definitionFile(definitionName());
    runtime::EditoriTila = 0;
    runtime::frmEditor editor(this);
    editor.setWindowTitle(runtime::EditoriTiedosto);
    // No limit: a definition longer than the old editor box took is kept
    // whole when it is saved.
    editor.setMaxLength(0);
    editor.exec();
    editor.resetChanged(editor.visibleBox());
}

void RegisterWindow::toolbarContextMenu(const QPoint& globalPosition) {
    // The Shift+Ctrl+Alt click has opened the editor already.
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((QGuiApplication::keyboardModifiers() & all) == all) return;
    if (!definitionEditorAllowed()) return;
    QMenu menu(this);
    QAction* edit = menu.addAction(core::englishEdition() ? core::TranslText(u"Edit form definition"_s)
                                                          : u"Muokkaa lomakkeen määrittelyä"_s);
    if (menu.exec(globalPosition) == edit) openDefinitionEditor();
}

}  // namespace kx::reg
