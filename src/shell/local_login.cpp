#include "shell/local_login.h"

#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/secrets/password_hash.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

[[noreturn]] void throwWriteError(const QString& path, int error) {
    throw platform::Error(
        platform::errc::PermissionDenied,
        (english() ? u"Cannot write the file %1: %2"_s : u"Tiedostoa %1 ei voi kirjoittaa: %2"_s)
            .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Writes the file whole, readable by its owner alone from the first byte:
// a file beside it is created with mode 0600, written, synced and renamed
// over the old one, so the login is never half written nor open to others.
void writePrivateFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    QString temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = info.absolutePath() + u"/."_s + info.fileName() + u'.' +
                    QString::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(QFile::encodeName(temporary).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throwWriteError(path, errno);
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(QFile::encodeName(temporary).constData(),
                               QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        throwWriteError(path, error);
    }
}

void tell(const QString& finnish, const QString& englishText, int icon = style::Information) {
    if (english())
        platform::ui::MsgBox(core::TranslText(englishText), icon);
    else
        platform::ui::MsgBox(finnish, icon);
}

}  // namespace

QString loginFilePath() { return core::TyoPolku(QString::fromLatin1(kLoginFileName)); }

bool localLoginExists() {
    // Not TiedostoOlemassa: it takes an empty file for a missing one and
    // deletes it, and emptying the file would then switch the login off.
    struct stat st;
    return ::lstat(QFile::encodeName(loginFilePath()).constData(), &st) == 0;
}

std::optional<LocalLogin> readLocalLogin() {
    if (!localLoginExists()) return std::nullopt;
    const QString path = loginFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(
            ErrLoginFile,
            english() ? u"The login file %1 cannot be read (%2). The program does not open "
                        "without a login."_s.arg(path, file.errorString())
                      : u"Kirjautumistiedostoa %1 ei voi lukea (%2). Ohjelmaa ei avata ilman "
                        "kirjautumista."_s.arg(path, file.errorString()));
    const QString text = core::decodeTextBytes(file.readAll());
    LocalLogin login{core::HaeAsetusArvo(text, kUserKey).trimmed(),
                     core::HaeAsetusArvo(text, kPasswordKey).trimmed()};
    // A login file without its password (emptied, cut short or changed by
    // hand) leaves nobody to recognise: the login is refused, never skipped.
    if (login.storedPassword.isEmpty())
        throw platform::Error(
            ErrLoginFile,
            english() ? u"The login file %1 is empty or incomplete, so the user cannot be "
                        "identified. The program does not open without a login. Ask the "
                        "program's administrator to set the password again."_s.arg(path)
                      : u"Kirjautumistiedosto %1 on tyhjä tai vaillinainen, joten käyttäjää ei "
                        "voi tunnistaa. Ohjelmaa ei avata ilman kirjautumista. Pyydä ohjelman "
                        "pääkäyttäjää asettamaan salasana uudelleen."_s.arg(path));
    return login;
}

bool loginNeedsNewHash(const LocalLogin& login) {
    return !platform::secrets::isPasswordHash(login.storedPassword);
}

bool loginMatches(const LocalLogin& login, const QString& userName, const QString& password) {
    const bool userOk = login.userName.compare(userName.trimmed(), Qt::CaseInsensitive) == 0;
    bool passwordOk = false;
    if (platform::secrets::isPasswordHash(login.storedPassword)) {
        passwordOk = platform::secrets::verifyPassword(password, login.storedPassword);
    } else {
        // A value left by an earlier version: encrypted for the user who
        // set it, or plain.
        const QString stored = platform::secrets::isProtected(login.storedPassword)
                                   ? platform::secrets::unprotect(login.storedPassword)
                                   : login.storedPassword;
        passwordOk = sameText(stored, password);
    }
    return userOk && passwordOk;
}

void storeLocalLogin(const QString& userName, const QString& password) {
    // Only the first line of a name can be kept, so a name cannot add keys.
    const QString name = userName.section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed();
    const QString text = kUserKey + u'=' + name + u"\r\n"_s + kPasswordKey + u'=' +
                         platform::secrets::hashPassword(password) + u"\r\n"_s;
    writePrivateFile(loginFilePath(), core::encodeTextBytes(text));
}

void removeLocalLogin() {
    const QString path = loginFilePath();
    if (localLoginExists() && !QFile::remove(path))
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
    // A value of an earlier version, now known to be right, is replaced by
    // its hash at once, whatever becomes of the change.
    if (current && loginNeedsNewHash(*current))
        storeLocalLogin(current->userName, input.currentPassword);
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
