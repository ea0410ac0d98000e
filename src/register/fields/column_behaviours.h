#pragma once

#include "platform/value.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// What a field does beyond its type code, by the column it is bound to. The
// area that owns a column registers its entry (payroll the pickers of its
// code columns, invoicing the currency of its invoices); the register
// window looks entries up by column name, letter case ignored, and never
// by the name of a form.
struct ColumnBehaviour {
    // The definition file the entry applies to ("INVOICES.FLD"), letter case
    // ignored; empty for every definition.
    QString definition;
    // The hint shown when the pointer rests on the field, or on a caption
    // label whose caption is the column's name.
    QString hint;
    // Control-Enter in the field (window, Text1 index); true when it handled
    // the key. Asked only in an unlocked field, and in the modal window only
    // when modalToo is set.
    std::function<bool(QWidget* window, int field)> controlEnter;
    bool modalToo = false;
    // Leaving the field after its value changed (window, Text1 index), after
    // a relation key's display fields were refilled: the values that follow
    // from the new value. In the modal window only when modalToo is set.
    std::function<void(QWidget* window, int field)> fieldExit;
    // After the field's value was committed: a code-list choice, or a
    // related record chosen through the field (window, control index).
    std::function<void(QWidget* window, int field)> afterChoice;
    // The check of a changed text when the field is left, after its type
    // code's own: true refuses the text, which the check has told the user
    // in its own message; the field then gets its stored value back.
    std::function<bool(const QString& text)> refuses;
    // The value a new record starts with in this column (read from the
    // company's database): shown on the new record and stored with it, so
    // the user sees and may change it; nullopt leaves the column empty.
    std::function<std::optional<platform::Value>(platform::db::Database& db)> newRecordValue;
    // The record is not stored with the field empty unless the user says
    // so (a customer's or an employee's name).
    bool required = false;
    // The same, but only once the record's row grid holds a row: an invoice
    // billed to nobody, or a purchase invoice without its sum, is a record
    // with rows and no meaning. Without rows it is a record begun, which the
    // order import, for one, saves on purpose. A number field holding 0
    // counts as empty here.
    bool requiredWithRows = false;
    // Whether the program kind (OhjelmaKoodi) offers the field at all: a
    // definition shared by several kinds may hold a setting that only some
    // of them act on, and a setting that does nothing is not shown. Unset:
    // offered everywhere.
    std::function<bool(const QString& programKind)> offered;
};

// Registers (or replaces) the entry of a column for its definition.
void registerColumnBehaviour(const QString& column, ColumnBehaviour behaviour);
// The entry of a column for the window's definition: one for that
// definition, else one for every definition; nullptr when none. An empty
// definition finds only entries for every definition.
const ColumnBehaviour* columnBehaviour(const QString& column, const QString& definition);
// Runs fill, which registers the program's own entries (again: it replaces
// what it registers), unless it has run since the program started or since
// entries were last forgotten.
void fillColumnBehavioursOnce(const std::function<void()>& fill);
// Forgets the entries of a column (all of them for an empty column).
void unregisterColumnBehaviours(const QString& column = {});

}  // namespace kx::reg
