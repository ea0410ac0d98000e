#pragma once

// Statements in the server's own SQL, sent to a server database as they are
// (what DAO called pass-through): what the program's Jet SQL has no words
// for, such as CREATE SCHEMA or a statement that names another schema.
// Values go to the statement's "?" marks, never into its text.

#include "platform/db/database.h"
#include "platform/value.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace kx::platform::db {

using PassThroughRow = std::vector<std::optional<QString>>;

// Runs the statement on the server database and returns the rows of its
// result as texts (Null as nullopt); none for a statement without rows. A
// statement that defines or drops something makes the handle read the
// server's catalogue again. The server's refusal is its error
// with the server's words; Error 3129 on a file database, which has no server.
std::vector<PassThroughRow> passThrough(Database& server, const QString& serverSql,
                                        const QList<Value>& parameters = {});

}  // namespace kx::platform::db
