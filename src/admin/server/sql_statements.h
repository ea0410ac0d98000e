#pragma once

// The CREATE TABLE and CREATE INDEX statements of a database's structure for
// the MariaDB server, in the types the server kind reads back as the same
// DAO types (Currency DECIMAL(19,4), Yes/No a signed TINYINT, Date
// DATETIME) and on InnoDB, whose transactions the transfer needs; keys and
// indexes keep all their fields. And the statement at a text box's cursor.

#include "admin/server/transfer.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace kx::admin::server {

struct ServerScript {
    QStringList statements;  // no ";" at their ends
    QString text;            // the statements, each ending with ";", as one script
};

// RetrieveScripts: the structure of the database as server statements.
// Tables and fields are named by SqlNimi in lower case, or through the map
// when one is given (an empty answer leaves the table or field out).
ServerScript RetrieveScripts(const platform::db::Database& database, const QString& kind = {},
                             const NameMap* map = nullptr);

// A reference structure in the older layout of the window's reference
// scripts: upper-case names, INTEGER, VARCHAR(n), NUMERIC(16,4) and DATE,
// VARCHAR(8000) for long texts, the first column the primary key.
QString referenceScriptText(const platform::db::Database& database);

struct StatementSpan {
    int start = 0;   // the first character of the statement
    int length = 0;  // up to the next ";" or the end
    QString statement;  // trimmed
};

// LueLause: the statement around the cursor (characters before it, at least
// 1), between the last ";" before it and the first ";" after it.
StatementSpan LueLause(const QString& text, int cursor);

}  // namespace kx::admin::server
