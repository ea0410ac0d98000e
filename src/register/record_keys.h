#pragma once

#include <utility>
#include <vector>

// The register window's work on the key of its main table and on the tables
// that refer to it: the next free key, whether a typed key is taken, carrying
// a changed key into the referring tables, and whether a record may be
// deleted. Plain functions over a database handle and values, so the two
// windows only gather the values and show the outcome.

#include "platform/db/database.h"
#include "platform/value.h"

#include <QString>
#include <functional>
#include <optional>

namespace kx::reg {

// A key text as a value of the key column's DAO type: text for 10 and 18, a
// number otherwise (the text's "," read as "."); nullopt when a numeric key
// is no number.
std::optional<platform::Value> keyValue(const QString& text, int keyType);

// The key a new record gets: the successor of the table's greatest key
// ("1001" for a table without keys), raised while it is not past lastKey, the
// key of the record shown last in the window's order (at most 41 raises).
QString nextKeyCandidate(platform::db::Database& db, const QString& table,
                         const QString& keyColumn, int keyType, const QString& lastKey);

// Adds a record holding the next key (and the new record's starting values
// of its other columns) and answers that key. The key is read and written
// under the database's write lock, so two workstations adding at the same
// moment get different keys. Failures are thrown and leave nothing written.
QString addRecordWithNextKey(platform::db::Database& db, const QString& table,
                             const QString& keyColumn, int keyType, const QString& lastKey,
                             const std::vector<std::pair<QString, platform::Value>>& starting = {});

// Whether the typed key already exists in the table, or cannot be searched
// for (a date or number key that is no date or number, a column of another
// type): the caller then refuses the key.
bool keyTakenOrUnsearchable(platform::db::Database& db, const QString& table,
                            const QString& column, int columnType, const QString& text);

// One delete-check line read as the key cascade reads it: SELECT column FROM
// table WHERE column = placeholder, however its blanks fall.
struct CascadeLine {
    QString table;
    QString column;
};
std::optional<CascadeLine> parseCascadeLine(const QString& line);

// Carries a changed key into every table that a delete-check line names, in
// the caller's transaction (the main record's write belongs in the same one).
// Every table and column word is checked against the database's catalogue
// first and both keys are bound: a line not of the cascade form, or naming a
// table or column the database does not have, refuses the whole cascade
// before anything is written (Error 3078 or 3265 thrown).
void cascadeKey(platform::db::Database& db, const QString& checkLines,
                const platform::Value& oldKey, const platform::Value& newKey);

// The outcome of the delete checks.
enum class DeleteCheck { Allowed, Refused, Failed };

// Runs the delete-check lines: each placeholder "<column>" or "'<column>'"
// at a line's end becomes a parameter bound with the record's value of that
// column (recordValue; nullopt when the record has no such column). A line
// on the row table (rowTable, empty without a row grid) is skipped: the rows
// go with the record. Refused when a line finds a row; Failed for a line
// without a placeholder, a missing column, a Null value or a query the
// database rejects.
DeleteCheck checkDelete(platform::db::Database& db, const QString& checkLines,
                        const QString& rowTable,
                        const std::function<std::optional<platform::Value>(const QString&)>&
                            recordValue);

// The delete checks' messages.
QString deleteRefusedMessage(bool english);
QString deleteCheckFailedMessage(bool english);

// The lines of a section text: split at line ends, trimmed, empty ones kept
// only between others (as the window's label holds them).
QStringList sectionLines(const QString& text);

}  // namespace kx::reg
