#pragma once

// An empty payroll company file for one test: the PALKA template copied into
// the test's folder, writable.

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"

#include <gtest/gtest.h>
#include <QFile>

namespace kx::test {

inline platform::db::Database emptyPayrollCompany(const QString& path) {
    namespace db = kx::platform::db;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(dataPath("templates/PALKA" + db::databaseExtension()), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db::Database::open(path);
}

}  // namespace kx::test
