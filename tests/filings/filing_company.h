#pragma once

// A payroll company of the test's own statements as the current database,
// in a folder of its own, with the register's addresses set, the relay
// played by the loopback stand-in and the prompts scripted: what the filing
// window's tests share.

#include "filings/payroll_template.h"
#include "filings/relay_standin.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "filings/transport/register_settings.h"
#include "platform/db/database_file.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <span>

namespace kx::test {

// The relay's answer of a delivery's status code, with the extra elements
// of an error.
inline QByteArray relayStatusAnswer(const char* code, const char* extra = "") {
    return QByteArray("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                      "<r><DeliveryDataStatus>") +
           code + "</DeliveryDataStatus>" + extra + "</r></s:Body></s:Envelope>";
}

class FilingCompany : public ::testing::Test {
  protected:
    void makeCompany(std::span<const char* const> statements) {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        const QString path = folder.file("Palkat001" + platform::db::databaseExtension());
        {
            platform::db::Database database = emptyPayrollCompany(path);
            for (const char* sql : statements) database.execute(QString::fromUtf8(sql));
        }
        core::TietokantaPolku = path;
        core::TyoKansio = folder.path();
        platform::secrets::setKeyFolder(folder.path() + QStringLiteral("keys/"));
        filings::setRegisterSettings({QStringLiteral("https://prod.ir.invalid/20170526/"),
                                      QStringLiteral("https://test.ir.invalid/20170526/"), {},
                                      QStringLiteral("0000000-0")});
    }
    void TearDown() override {
        core::TietokantaPolku.clear();
        core::TyoKansio.clear();
        platform::secrets::setKeyFolder(QString());
        core::setUserLocale(std::nullopt);
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    RelayStandIn relay;
};

}  // namespace kx::test
