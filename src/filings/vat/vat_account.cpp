#include "filings/vat/vat_account.h"

#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "runtime/katre_account.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {
const QString kUser = u"Käyttäjätunnus"_s;
const QString kPassword = u"Salasana"_s;

void writePassword(const QString& path, const QString& password) {
    runtime::restrictToOwner(path);
    core::TallennaTiedostoAsetus(
        path, kPassword, password.isEmpty() ? QString() : platform::secrets::protect(password));
    runtime::restrictToOwner(path);
}
}  // namespace

VatAccount readVatAccount(const QString& path) {
    VatAccount account;
    account.user = core::LueTiedostoAsetus(path, kUser);
    const QString stored = core::LueTiedostoAsetus(path, kPassword);
    if (platform::secrets::isProtected(stored)) {
        try {
            account.password = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            account.password.clear();  // another user's or damaged: an empty box
        }
    } else if (!stored.isEmpty()) {
        account.password = stored;
        writePassword(path, stored);
    }
    account.savePassword = !account.password.isEmpty();
    return account;
}

void writeVatAccount(const QString& path, const VatAccount& account) {
    if (path.isEmpty()) return;
    runtime::restrictToOwner(path);
    core::TallennaTiedostoAsetus(path, kUser, account.user);
    writePassword(path, account.savePassword ? account.password : QString());
}

}  // namespace kx::filings::vat
