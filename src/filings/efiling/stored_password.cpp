#include "filings/efiling/stored_password.h"

#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "runtime/katre_account.h"

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

namespace {
const QString kPassword = u"Salasana"_s;
}

QString lueSalasana(const QString& settingsFile) {
    const QString stored = core::LueTiedostoAsetus(settingsFile, kPassword);
    if (platform::secrets::isProtected(stored)) {
        try {
            return platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            return {};
        }
    }
    if (!stored.isEmpty()) tallennaSalasana(settingsFile, stored);
    return stored;
}

void tallennaSalasana(const QString& settingsFile, const QString& password) {
    if (settingsFile.isEmpty()) return;
    runtime::restrictToOwner(settingsFile);
    core::TallennaTiedostoAsetus(
        settingsFile, kPassword, password.isEmpty() ? QString() : platform::secrets::protect(password));
    runtime::restrictToOwner(settingsFile);
}

}  // namespace kx::filings::efiling
