#include "shell/local_login.h"

#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

const QString kUserKey = u"Kayttaja"_s;
const QString kPasswordKey = u"Salasana"_s;

bool english() { return core::englishEdition(); }

// Compares every character whatever the first difference, so the time taken
// tells nothing about how much of a guess was right.
bool sameText(const QString& a, const QString& b) {
    const qsizetype n = std::max(a.size(), b.size());
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = i < a.size() ? a.at(i).unicode() : 0;
        const char16_t y = i < b.size() ? b.at(i).unicode() : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

void tell(const QString& finnish, const QString& englishText, int icon = style::Information) {
    if (english())
        platform::ui::MsgBox(core::TranslText(englishText), icon);
    else
        platform::ui::MsgBox(finnish, icon);
}

}  // namespace

QString loginFilePath() { return core::TyoPolku(QString::fromLatin1(kLoginFileName)); }

bool localLoginExists() { return core::TiedostoOlemassa(loginFilePath()); }

std::optional<LocalLogin> readLocalLogin() {
    if (!localLoginExists()) return std::nullopt;
    const QString text = core::readTextFile(loginFilePath());
    LocalLogin login{core::HaeAsetusArvo(text, kUserKey), core::HaeAsetusArvo(text, kPasswordKey)};
    return login;
}

bool loginMatches(const LocalLogin& login, const QString& userName, const QString& password) {
    const bool userOk = login.userName.compare(userName.trimmed(), Qt::CaseInsensitive) == 0;
    const QString stored = platform::secrets::isProtected(login.storedPassword)
                               ? platform::secrets::unprotect(login.storedPassword)
                               : login.storedPassword;
    const bool passwordOk = sameText(stored, password);
    return userOk && passwordOk;
}

void storeLocalLogin(const QString& userName, const QString& password) {
    // Only the first line of a name can be kept, so a name cannot add keys.
    const QString name = userName.section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed();
    const QString text = kUserKey + u'=' + name + u"\r\n"_s + kPasswordKey + u'=' +
                         platform::secrets::protect(password) + u"\r\n"_s;
    core::writeTextFile(loginFilePath(), text);
    QFile::setPermissions(loginFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void removeLocalLogin() {
    const QString path = loginFilePath();
    if (QFile::exists(path) && !QFile::remove(path))
        throw platform::Error(
            platform::errc::PermissionDenied,
            (english() ? u"Cannot remove the file: "_s : u"Tiedostoa ei voi poistaa: "_s) + path);
}

PasswordChangeResult changeLocalLogin(const PasswordChangeInput& input) {
    const std::optional<LocalLogin> current = readLocalLogin();
    // Changing or removing the login asks for the password it has, or
    // anybody at the keyboard could take the program over.
    if (current && !loginMatches(*current, current->userName, input.currentPassword)) {
        tell(u"Nykyinen salasana on väärä. Salasanaa ei vaihdettu."_s,
             u"Current password is incorrect."_s, style::Exclamation);
        return PasswordChangeResult::CurrentWrong;
    }
    if (input.newPassword.isEmpty() && input.confirmation.isEmpty()) {
        if (!current) return PasswordChangeResult::NothingToRemove;
        const int pressed =
            english() ? platform::ui::MsgBox(
                            core::TranslText(u"Do you want to remove user and password?"_s),
                            style::YesNo + style::Question, core::TranslText(u"Password removal"_s))
                      : platform::ui::MsgBox(u"Poistetaanko käyttäjä ja salasana"_s,
                                             style::YesNo + style::Question);
        if (pressed != answer::Yes) return PasswordChangeResult::RemovalDeclined;
        removeLocalLogin();
        tell(u"Käyttäjä ja salasana poistettu."_s, u"User name and password removed!"_s);
        return PasswordChangeResult::Removed;
    }
    if (!sameText(input.newPassword, input.confirmation)) {
        tell(u"Uusi salasana ja sen vahvistus eivät ole samat. Salasanaa ei vaihdettu."_s,
             u"New password and its confirmation differ."_s, style::Exclamation);
        return PasswordChangeResult::Mismatch;
    }
    if (current && sameText(input.newPassword, input.currentPassword)) {
        tell(u"Uusi salasana on sama kuin nykyinen. Salasanaa ei vaihdettu."_s,
             u"New password is the same as the current password."_s, style::Exclamation);
        return PasswordChangeResult::SameAsCurrent;
    }
    storeLocalLogin(input.userName, input.newPassword);
    tell(u"Salasana vaihdettu"_s, u"Password changed!"_s);
    return PasswordChangeResult::Changed;
}

}  // namespace kx::shell
