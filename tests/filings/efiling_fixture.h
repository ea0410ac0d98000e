#pragma once

// A payroll company for the e-filing tests: the working folder and the key
// folder in a fresh folder, the company as the current database, a Finnish
// user locale and scripted prompts.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>

namespace kx::test {

class EfilingCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        path = folder.file(QStringLiteral("Palkat001") + platform::db::databaseExtension());
        database = emptyPayrollCompany(path);
        core::TyoKansio = folder.path();
        core::OhjelmaKoodi = QStringLiteral("PALKA");
        core::TietokantaPolku = path;
        platform::secrets::setKeyFolder(folder.file(QStringLiteral("keys")));
        payroll::inputs::TaxServiceSettings settings;
        settings.producerBusinessId = kProducerId;
        payroll::inputs::setTaxServiceSettings(settings);
    }
    void TearDown() override {
        database = platform::db::Database();
        core::TietokantaPolku.clear();
        core::TyoKansio.clear();
        core::OhjelmaKoodi.clear();
        platform::secrets::setKeyFolder({});
        core::setUserLocale(std::nullopt);
        payroll::inputs::forgetTaxServiceSettings();
    }
    // The software producer's business ID of the settings window.
    static constexpr const char* kProducerId = "1234567-1";
    QString value(const QString& sql) {
        const platform::Value v =
            database.openRecordset(sql, platform::db::RecordsetType::Snapshot).value(0);
        return v.isNull() ? QStringLiteral("Null") : v.toText();
    }

    TempFolder folder;
    QString path;
    platform::db::Database database;
    platform::ui::ScriptedPrompts prompts;
};

}  // namespace kx::test
