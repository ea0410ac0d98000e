#pragma once

// What a form definition adds to the register window's own commands: the
// toolbar commands it answers itself, the buttons its load shows, the new
// record it makes in place of the plain addition, the tables whose rows go
// with a deleted record and what runs when the window has opened. The area
// that owns a definition registers its entry by the definition's file name
// ("LASKUT.FLD"), letter case ignored; the window looks the entry up by the
// name of the definition in use and never tests a definition's name itself.

#include "platform/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

class RegisterWindow;

// A deleted record as it was stored: its columns by name, letter case
// ignored; a column it lacks reads as Null.
class StoredRecord {
  public:
    void set(const QString& column, const platform::Value& value) {
        values_.insert(column.toUpper(), value);
    }
    platform::Value value(const QString& column) const { return values_.value(column.toUpper()); }

  private:
    QHash<QString, platform::Value> values_;
};

// A table whose rows belong to the record: the rows whose column holds the
// record's key are deleted with it, in the deletion's transaction.
struct DeleteCascade {
    QString table;
    QString column;
    bool operator==(const DeleteCascade&) const = default;
};

// How a definition's new record ended.
enum class NewRecordOutcome {
    Added,      // a record was added (or none was meant to be): the closing steps run
    Abandoned,  // nothing was added and the window is to stay as it was
    Begun,      // a record was begun on screen only, written once the user types into it
};

struct DefinitionActions {
    // Toolbar commands by button key (compared without case) that the
    // definition runs in place of the window's own command of that key, or
    // for a key the window has no command for.
    QHash<QString, std::function<void(RegisterWindow&)>> buttons;
    // Toolbar buttons the window's load shows for the definition.
    QStringList shownButtons;
    // The new record of "uusi" in place of the plain addition; runs after
    // the pending changes of the record on screen have been written.
    std::function<NewRecordOutcome(RegisterWindow&)> newRecord;
    // Tables whose rows referring to the record go with it, besides the
    // row grid's own rows table.
    QVector<DeleteCascade> deleteCascades;
    // What runs at the start of the window's load, before the definition
    // is read and the window reads its first record: a change made here is
    // what the first record shows, and what the user types into it is
    // written over no change of its own.
    QVector<std::function<void(RegisterWindow&)>> beforeRead;
    // What runs at the end of the window's load, in order.
    QVector<std::function<void(RegisterWindow&)>> onOpen;
    // The values the first record of an empty table starts with, beside
    // its key, written into its fields before the user types.
    std::function<void(RegisterWindow&)> firstRecord;
    // Questions asked when the record check passed, before anything of the
    // record is written; one answering false keeps the record unwritten on
    // screen, as a refused field does.
    QVector<std::function<bool(RegisterWindow&)>> mayWrite;
    // What runs when the record check passed, before the record is written,
    // with the stored record still current in the window's data source.
    QVector<std::function<void(RegisterWindow&)>> beforeWrite;
    // What runs after the window wrote its record, in order, with the
    // written record current: the totals other tables keep of it.
    QVector<std::function<void(RegisterWindow&)>> afterWrite;
    // What a deletion of a record carries into the totals other tables keep
    // of it, as afterWrite does for a written one: run inside the deletion's
    // transaction once the record and its rows are gone, with the record as
    // it was stored, so the totals never part from the rows.
    QVector<std::function<void(platform::db::Database&, const StoredRecord&)>> afterDelete;
};

// Adds to the definition's entry: its buttons replace earlier ones of the
// same key, a new-record action replaces an earlier one, and the shown
// buttons, cascades, open, write and delete actions are appended.
void addDefinitionActions(const QString& definition, DefinitionActions actions);

// The entry of a definition (its file name, any letter case); an empty
// entry for a definition nothing is registered for. The program's own
// entries are installed on the first look-up.
const DefinitionActions& definitionActions(const QString& definition);

// The command of a key in the definition's entry; nullptr when none.
const std::function<void(RegisterWindow&)>* definitionButton(const QString& definition,
                                                             const QString& key);

// Forgets every entry; the program's own entries come back on the next
// look-up (for tests that register their own).
void resetDefinitionActions();

}  // namespace kx::reg
