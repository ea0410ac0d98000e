// "poista": the record on screen deleted with its rows and the definition's
// cascade rows, after the delete checks and the user's Yes; the window then
// stands on a neighbouring record.

#include "register/register_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/server_sql.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/toolbar/record_deletion.h"
#include "runtime/controls.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
namespace style = platform::ui::style;

void RegisterWindow::deleteCommand() {
    // The web service deletes nothing from the register window: its button
    // is disabled, and a press by code leaves the record.
    if (web()) return;
    db::Recordset& rs = Data1.recordset();
    if (!rs.isOpen()) return;
    const bool english = core::englishEdition();
    auto* g = grid1();

    // A new record not yet saved is only given up; its grid rows were never
    // stored and are not stored now.
    if (rs.editMode() == db::EditMode::Adding) {
        rs.cancelUpdate();
        untouchedNewRecord_.reset();
        proposedKey_.reset();
        Data1.refresh();
        if (rs.recordCount() > 0) rs.moveLast();
        Data1.showRecord();
        Data1_Reposition();
        return;
    }
    if (rs.eof() || rs.bof()) return;

    // Row edits of the record are kept, whatever the answer.
    if (g && g->isVisibleTo(this) && g->isChanged()) {
        NumeroiRivit();
        TallennaRivit();
    }
    if (!PoistoTarkistus()) return;

    const QString keyTitle = runtime::controlElement(this, u"Label1"_s, 0)
                                 ? runtime::controlElement(this, u"Label1"_s, 0)->property("text").toString()
                                 : QString();
    const QString shownKey = text1(0) ? text1(0)->text() : QString();
    const int buttons = style::YesNo | style::Exclamation | style::DefaultButton2;
    const QString question = deleteQuestion(english, keyTitle, shownKey);
    const int answer = english ? core::TranslMsgBox(question, buttons)
                               : platform::ui::MsgBox(question, buttons);
    if (answer != platform::ui::answer::Yes) return;

    // The record is addressed by its stored key, not by what the key field
    // shows: a key typed over and not saved deletes the record shown.
    const int kind = core::TietokantaTyyppi;
    const QString keyColumn = text1(0)->property("dataField").toString();
    const std::optional<platform::Value> stored = recordValue(keyColumn);
    if (!stored || stored->isNull()) return;
    const QString main = kind == 1 ? label(u"lblMainSelect"_s)->text() : Data1.recordSource();
    const QString type = label(u"lblKeyFieldType"_s)->text();
    const QString keyText = stored->toText();

    short direction = 0;
    if (kind == 1) {
        if (core::OnkoReunatietue(core::kFirstRecord, main, keyColumn, keyText, type))
            direction = core::kPreviousRecord;
        else if (core::OnkoReunatietue(core::kLastRecord, main, keyColumn, keyText, type))
            direction = core::kNextRecord;
        if (direction == 0) {
            // The only record of the table stays, and so does all of it.
            const QString message = onlyRecordMessage(english);
            if (english) core::TranslMsgBox(message, style::Exclamation);
            else platform::ui::MsgBox(message, style::Exclamation);
            return;
        }
    }

    RecordDeletion d;
    d.table = core::selectTable(main, false);
    d.keyColumn = keyColumn;
    d.key = *stored;
    const QString gridTag = g ? runtime::tagOf(g) : QString();
    if (!gridTag.trimmed().isEmpty()) {
        d.rowsTable = gridTag.section(u',', 0, 0).trimmed();
        d.rowsLink = gridTag.section(u',', 1, 1).trimmed();
        d.parentValue = recordValue(gridTag.section(u',', 2, 2).trimmed());
        QLineEdit* second = text1(1);
        if (second && !second->text().isEmpty())
            d.cascades = definitionActions(definitionName()).deleteCascades;
    }
    d.followUps = definitionActions(definitionName()).afterDelete;
    const qint64 position = rs.absolutePosition();
    const qint64 count = rs.recordCount();
    deleteRecord(Data1.database(), d);
    if (g && !gridTag.trimmed().isEmpty()) {
        const int last = g->lastDataRow();
        if (last > 0) g->clearBlock({1, 1, g->columnCount(), last});
    }

    if (kind == 0) {
        // The record that followed, or the one before when it was the last.
        Data1.refresh();
        db::Recordset& after = Data1.recordset();
        const qint64 left = after.recordCount();
        if (left > 0) {
            const qint64 wanted = position + 1 >= count ? std::max<qint64>(0, position - 1)
                                                        : std::min(position, left - 1);
            after.setAbsolutePosition(wanted);
        }
        Data1.showRecord();
        Data1_Reposition();
    } else {
        // The next smaller key, or the next larger after the smallest.
        Data1.setRecordSource(core::OdbcSiirry(direction, main, keyColumn, keyText, type));
        Data1.refresh();
        Data1.showRecord();
        Data1_Reposition();
    }
    refillListRows();
    LueRivitiedot();
}

}  // namespace kx::reg
