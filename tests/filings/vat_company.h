#pragma once

// Company files for the VAT tests: the bookkeeping and sales starters copied
// into the test's folder and filled from SQL text.

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

namespace kx::test {

inline platform::db::Database companyFromTemplate(const QString& kind, const QString& path,
                                                  const QStringList& statements) {
    namespace db = kx::platform::db;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(dataPath("templates/" + kind + db::databaseExtension()), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Database database = db::Database::open(path);
    for (const QString& sql : statements) database.execute(sql);
    return database;
}

}  // namespace kx::test
