#pragma once

#include "common/test_support.h"
#include "platform/db/database.h"

#include <QFile>

namespace kx::test {

// Runs SQLite's own SQL on a database file, creating the file first when
// there is none.
inline void sqliteFile(const QString& path, const char* sql) {
    if (!QFile::exists(path)) platform::db::Database::create(path).close();
    runInSqliteFile(path, sql);
}

}  // namespace kx::test
