// The register window's toolbar: one table of button keys to commands,
// behind the guard of a loading window and an open cell editor, with the
// recovery every command shares.

#include "register/register_window.h"

#include "dispatch/command_call.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "register/actions/definition_actions.h"
#include "register/fields/field_wiring.h"
#include "runtime/controls.h"
#include "shell/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

QString RegisterWindow::definitionName() const { return runtime::tagOf(label(u"lblDBSetup"_s)); }

void RegisterWindow::Toolbar1_ButtonClick(const QString& keyText) {
    if (state.LatausKaynnissa) return;
    // A click while a cell is being edited only closes the cell's editor; a
    // number the cell refused keeps it, and is told again rather than the
    // click doing nothing without a word.
    if (grid1() && grid1()->isEditing()) {
        if (grid1()->leaveRefusedEdit() == platform::grid::SpreadGrid::RefusedEdit::None)
            grid1()->setEditMode(false);
        return;
    }
    // The field being typed in is left first, as a click elsewhere leaves
    // it; an entry it refuses keeps the record and the command does not run.
    if (!leaveTypedField(*this)) return;
    // A new record's field emptied of the text it refused is checked again,
    // as the close checks it, before a command leaves or writes the record:
    // a record key or a toolbar move stored the record with the field empty.
    static const QStringList leaving = {u"tallenna"_s, u"ensimmainen"_s, u"edellinen"_s,
                                        u"seuraava"_s, u"viimeinen"_s,   u"uusi"_s,
                                        u"etsi"_s};
    if (leaving.contains(keyText, Qt::CaseInsensitive) && refusalOfLeavingStands(*this)) return;
    using Command = std::function<void(RegisterWindow&, const QString& key)>;
    struct Entry {
        QStringList keys;
        Command run;
    };
    // In this order; the first key that matches runs. The keys not here
    // ("lista", "laske", "lisaarivi", "poistarivi", "lajittele", "undo",
    // "refresh", "replace", "ohje") have no command in the register window.
    static const std::vector<Entry> table = {
        {{u"help"_s},
         [](RegisterWindow&, const QString&) {
             if (auto* main = shell::MDIForm1::instance()) main->HelpMnu_Click(0);
         }},
        {{u"paivita"_s},
         [](RegisterWindow& w, const QString& key) {
             // Its command belongs to the definitions that show the button.
             dispatch::showNotBuilt(w.windowTitle(), u"Toolbar1_ButtonClick "_s + key);
         }},
        {{u"lukitse"_s}, [](RegisterWindow& w, const QString&) { w.lockCommand(); }},
        {{u"tallenna"_s}, [](RegisterWindow& w, const QString&) { w.saveCommand(); }},
        {{u"ensimmainen"_s, u"edellinen"_s, u"seuraava"_s, u"viimeinen"_s},
         [](RegisterWindow& w, const QString& key) { w.moveCommand(key); }},
        {{u"uusi"_s}, [](RegisterWindow& w, const QString&) { w.newCommand(); }},
        {{u"poista"_s}, [](RegisterWindow& w, const QString&) { w.deleteCommand(); }},
        {{u"etsi"_s}, [](RegisterWindow& w, const QString&) { w.findCommand(); }},
        {{u"tulosta"_s, u"esikatsele"_s, u"email"_s},
         [](RegisterWindow& w, const QString& key) { w.reportCommand(key); }},
    };
    const QString key = keyText.toLower();
    try {
        if (const auto* own = definitionButton(definitionName(), key)) {
            (*own)(*this);
            return;
        }
        for (const Entry& entry : table)
            if (entry.keys.contains(key, Qt::CaseInsensitive)) {
                entry.run(*this, key);
                return;
            }
    } catch (const platform::Error&) {
        // A failing step ends the command without a message of its own; what
        // the earlier steps did stays done.
        QApplication::restoreOverrideCursor();
        if (state.TarkistusTila == 3167) RefreshIfRecordIsDeleted();
        else if (grid1()) grid1()->setRedraw(true);
    }
}

void RegisterWindow::lockCommand() {
    if (locked()) {
        ForminLukitus();
        label(u"lblLukitus"_s)->setText(u"Lukitus"_s);
    } else {
        ForminLukitus(u"vapauta"_s);
        label(u"lblLukitus"_s)->setText(u"Lukitus vapautettu"_s);
    }
}

}  // namespace kx::reg
