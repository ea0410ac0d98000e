#pragma once

// The demo payroll company copied into a test's own folder and made the
// current company of the payroll kind, as the pay slip window opens it.

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "dispatch/handover.h"
#include "platform/db/database_file.h"

#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/value.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>

namespace kx::test {

// The copy's path; empty when the copy failed.
inline QString useDemoPayrollCompany(const TempFolder& folder) {
    core::OhjelmaKoodi = "PALKA";
    core::TyoKansio = folder.path();
    core::IkkunaTiedosto = folder.file("kx4700_test.wnd");
    core::TietokantaTyyppi = 0;
    const QString path = folder.file("Palkat001" + platform::db::databaseExtension());
    if (!QFile::copy(dataPath("demo/PALKA_demo" + platform::db::databaseExtension()), path))
        return {};
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    core::TietokantaPolku = path;
    return path;
}

// A test on its own copy of the demo company, with the user's locale given.
class DemoPayrollCompany : public ::testing::Test {
  protected:
    explicit DemoPayrollCompany(QLocale locale) : locale_(std::move(locale)) {}
    void SetUp() override {
        core::resetContext();
        core::setUserLocale(locale_);
        path = useDemoPayrollCompany(folder);
        ASSERT_FALSE(path.isEmpty());
        database = platform::db::Database::open(path);
    }
    void TearDown() override {
        database = platform::db::Database();
        core::resetContext();
    }
    platform::Value one(const QString& sql, const QList<platform::Value>& values = {}) {
        platform::db::Recordset rs =
            database.openRecordset(sql, platform::db::RecordsetType::Snapshot, values);
        return rs.eof() ? platform::Value() : rs.value(0);
    }

    TempFolder folder;
    QString path;
    platform::db::Database database;

  private:
    QLocale locale_;
};

}  // namespace kx::test
