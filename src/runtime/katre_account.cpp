#include "runtime/katre_account.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::runtime {

namespace {
const QString kUser = u"Käyttäjätunnus"_s;
const QString kPassword = u"Salasana"_s;
const QString kSavePassword = u"TallennaSalasana"_s;
}  // namespace

QString katreAccountFile() { return core::TyoPolku(core::YhtionTiedosto(u"katre_lahetys.txt"_s)); }

KatreAccount readKatreAccount(const QString& path) {
    KatreAccount account;
    account.user = core::LueTiedostoAsetus(path, kUser);
    const QString stored = core::LueTiedostoAsetus(path, kPassword);
    if (platform::secrets::isProtected(stored)) {
        try {
            account.password = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            // Protected for another user or damaged: an empty box, never an error.
            account.password.clear();
        }
    } else {
        account.password = stored;
        account.plainPasswordRead = !stored.isEmpty();
    }
    account.savePassword = !account.password.isEmpty();
    return account;
}

void restrictToOwner(const QString& givenPath) {
    // The settings file of the name in another letter case is the one the
    // settings writer writes: it is restricted, and no empty twin is made
    // beside it.
    QFile file(core::resolveFileCase(givenPath));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeKatreAccount(const QString& path, const KatreAccount& account) {
    if (path.isEmpty()) return;
    // Made before the first value goes in, so no other user can ever read it.
    restrictToOwner(path);
    core::TallennaTiedostoAsetus(path, kUser, account.user);
    const bool keep = account.savePassword && !account.password.isEmpty();
    core::TallennaTiedostoAsetus(path, kPassword,
                                 keep ? platform::secrets::protect(account.password) : QString());
    core::TallennaTiedostoAsetus(path, kSavePassword, account.savePassword ? u"1"_s : u"0"_s);
    // The settings writer replaces the file through a temporary one.
    restrictToOwner(path);
}

}  // namespace kx::runtime
