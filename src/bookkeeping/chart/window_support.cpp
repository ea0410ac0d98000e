#include "bookkeeping/chart/window_support.h"

#include "core/database.h"
#include "core/translation.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_rules.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;
namespace style = kx::platform::ui::style;

namespace kx::bookkeeping {

int askToSaveChanges(bool english) {
    if (english)
        return core::TranslMsgBox(u"Do you want to save changes?"_s,
                                  style::YesNoCancel | style::Exclamation);
    return platform::ui::MsgBox(u"Tallennetaanko muutokset"_s,
                                style::YesNoCancel | style::Exclamation, u"Tilikartan ylläpito"_s);
}

CloseOverEdit closeOverEdit(platform::grid::SpreadGrid& grid, const QString& title) {
    // Ending a refused number's edit kept the window open without a word,
    // and its close button did nothing until Esc in the cell.
    using platform::grid::SpreadGrid;
    switch (grid.leaveRefusedEdit([&title] { return reg::askCloseWithoutSaving(title); })) {
        case SpreadGrid::RefusedEdit::Kept:
            return CloseOverEdit::Stay;
        case SpreadGrid::RefusedEdit::GivenUp:
            return CloseOverEdit::CloseWithoutSaving;
        case SpreadGrid::RefusedEdit::None:
            break;
    }
    if (!grid.isEditing()) return CloseOverEdit::GoOn;
    grid.setEditMode(false);
    return CloseOverEdit::Stay;
}

bool bindRows(platform::DataControl& data, const QString& sql,
              const QList<platform::Value>& parameters) {
    core::AsetaDataYhteys(data);
    data.setRecordSource(sql);
    platform::db::Database db;
    if (!core::AvaaTietokanta(db)) return false;
    data.recordset() = db.openRecordset(sql, data.recordsetType(), parameters);
    data.database() = db;
    return true;
}

WaitPointer::WaitPointer() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitPointer::~WaitPointer() {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace kx::bookkeeping
