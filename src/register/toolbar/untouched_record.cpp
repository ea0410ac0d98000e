// What the register window writes of its own accord: the record "uusi" adds
// under the next key is taken away again when the user leaves it as it
// came, and a record lacking a field the user must give is stored only
// after a question.

#include "register/register_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/field_validation.h"
#include "core/server_sql.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/rows/row_grid.h"
#include "register/toolbar/record_deletion.h"
#include "runtime/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
namespace style = platform::ui::style;

void RegisterWindow::rememberAddedRecord() {
    addedRecord_.reset();
    QLineEdit* key = text1(0);
    if (!key || web() || !Data1.recordset().isOpen()) return;
    if (Data1.recordset().editMode() == db::EditMode::Adding) return;
    const std::optional<platform::Value> stored =
        recordValue(key->property("dataField").toString());
    if (!stored || stored->isNull()) return;
    addedRecord_ = AddedRecord{*stored, boundTexts()};
}

bool RegisterWindow::addedRecordUntouched() {
    if (!addedRecord_ || web() || !Data1.recordset().isOpen()) return false;
    db::Recordset& rs = Data1.recordset();
    if (rs.eof() || rs.bof() || rs.editMode() == db::EditMode::Adding) return false;
    QLineEdit* key = text1(0);
    if (!key) return false;
    const std::optional<platform::Value> stored =
        recordValue(key->property("dataField").toString());
    if (!stored || stored->toText() != addedRecord_->key.toText()) return false;
    if (auto* g = grid1(); g && (g->isChanged() || g->isEditing() || g->lastDataRow() > 0))
        return false;
    return boundTexts() == addedRecord_->texts;
}

bool RegisterWindow::discardUntouchedAddedRecord(bool givenUp) {
    if (givenUp) {
        if (!addedRecordShown()) return false;
        // Rows stored under it make it the user's record: Esc took the
        // invoice away and left its rows behind in the rows table.
        if (auto* g = grid1(); g && storedRowCount(*g) > 0) return false;
    } else if (!addedRecordUntouched()) {
        return false;
    }
    RecordDeletion d;
    const int kind = core::TietokantaTyyppi;
    const QString main = kind == 1 ? label(u"lblMainSelect"_s)->text() : Data1.recordSource();
    d.table = core::selectTable(main, false);
    d.keyColumn = text1(0)->property("dataField").toString();
    d.key = addedRecord_->key;
    d.followUps = definitionActions(definitionName()).afterDelete;
    addedRecord_.reset();
    try {
        db::Recordset& rs = Data1.recordset();
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        deleteRecord(Data1.database(), d);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    for (QWidget* w : controls()) DataControl::setDataChanged(w, false);
    return true;
}

bool RegisterWindow::addedRecordShown() {
    QLineEdit* key = text1(0);
    const std::optional<platform::Value> stored =
        addedRecord_ && key ? recordValue(key->property("dataField").toString()) : std::nullopt;
    return stored && stored->toText() == addedRecord_->key.toText();
}

bool RegisterWindow::holdsNewRecord() {
    if (!Data1.recordset().isOpen()) return false;
    return Data1.recordset().editMode() == db::EditMode::Adding || addedRecordShown();
}

bool RegisterWindow::giveUpNewRecord() {
    if (core::TietokantaTyyppi != 0 || web() || twin_ || !Data1.recordset().isOpen()) return false;
    db::Recordset& rs = Data1.recordset();
    if (rs.editMode() == db::EditMode::Adding) {
        // A window opened on an empty table shows its own new record; there
        // is no other to show, and closing asks about what it lacks.
        if (rs.recordCount() == 0) return false;
        rs.cancelUpdate();
        for (QWidget* w : controls()) DataControl::setDataChanged(w, false);
        untouchedNewRecord_.reset();
        proposedKey_.reset();
    } else if (!discardUntouchedAddedRecord(true)) {
        return false;
    }
    if (auto* g = grid1()) g->setChanged(false);
    // What a check refused went with the record: the record shown now is
    // stored as it is, and closing on it asked to close without saving.
    data1Tag.clear();
    Data1.refresh();
    if (rs.recordCount() > 0) rs.moveLast();
    Data1.showRecord();
    Data1_Reposition();
    refillListRows();
    return true;
}

bool RegisterWindow::dropUntouchedNewRecord() {
    if (!newRecordUntouched()) return false;
    Data1.recordset().cancelUpdate();
    for (QWidget* w : controls()) DataControl::setDataChanged(w, false);
    untouchedNewRecord_.reset();
    proposedKey_.reset();
    return true;
}

// A number a record must have is missing when it is 0 too: an emptied
// number field shows 0, and a billing row of customer 0 or of quantity 0
// bills no one and nothing.
bool RegisterWindow::requiredFieldMissing(const QString& column, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    db::Recordset& rs = Data1.recordset();
    const int f = rs.isOpen() ? rs.fieldIndex(column) : -1;
    if (f < 0) return false;
    const int type = db::typeCode(rs.field(f).type());
    const bool numeric = type >= 2 && type <= 7;
    const std::optional<platform::Money> n = core::typedNumber(trimmed, 4);
    return numeric && n && n->isZero();
}

bool RegisterWindow::requiredFieldsGiven() {
    const bool english = core::englishEdition();
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        auto* line = qobject_cast<QLineEdit*>(w);
        if (!line && !qobject_cast<QComboBox*>(w)) continue;
        if (line && line->parent() != Frame1) continue;
        const QString column = w->property("dataField").toString();
        if (column.isEmpty()) continue;
        const ColumnBehaviour* b = columnBehaviour(column, definitionName());
        if (!b || !(b->required || (b->requiredWithRows && grid1() && grid1()->isVisibleTo(this) &&
                                    grid1()->lastDataRow() > 0)))
            continue;
        if (!requiredFieldMissing(column, DataControl::controlText(w))) continue;
        const int index = w->property(runtime::IndexProperty).toInt();
        QObject* l = runtime::controlElement(this, line ? u"Label1"_s : u"Label2"_s, index);
        const QString caption = l ? l->property("text").toString().trimmed() : column;
        const QString question = english ? caption + u" is missing.\n\nSave the record anyway?"_s
                                         : caption + u" puuttuu.\n\nTallennetaanko tiedot silti?"_s;
        const int buttons = style::YesNo | style::Exclamation | style::DefaultButton2;
        const int answer = english ? core::TranslMsgBox(question, buttons)
                                   : platform::ui::MsgBox(question, buttons);
        if (answer == platform::ui::answer::Yes) continue;
        w->setFocus();
        return false;
    }
    return true;
}

}  // namespace kx::reg
