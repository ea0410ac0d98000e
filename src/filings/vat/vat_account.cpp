#include "filings/vat/vat_account.h"

#include "core/settings_texts.h"
#include "filings/efiling/stored_password.h"
#include "runtime/katre_account.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {
const QString kUser = u"Käyttäjätunnus"_s;
}  // namespace

VatAccount readVatAccount(const QString& path) {
    VatAccount account;
    account.user = core::LueTiedostoAsetus(path, kUser);
    account.password = efiling::lueSalasana(path);
    account.savePassword = !account.password.isEmpty();
    return account;
}

void writeVatAccount(const QString& path, const VatAccount& account) {
    if (path.isEmpty()) return;
    runtime::restrictToOwner(path);
    core::TallennaTiedostoAsetus(path, kUser, account.user);
    efiling::tallennaSalasana(path, account.savePassword ? account.password : QString());
}

}  // namespace kx::filings::vat
