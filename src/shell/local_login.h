#pragma once

// The local login: when the working folder holds the login file, the program
// asks for a user name and password before the main window opens. The file
// keeps the user name and a salted, slow one-way hash of the password (see
// platform/secrets/password_hash.h), so any user who may read the file can
// be checked, on any computer, and nobody can read the password back. The
// file is written readable by its owner only.

#include <QString>
#include <optional>

namespace kx::shell {

inline constexpr char kLoginFileName[] = "psw.txt";

// Error number (kx::platform::Error) of a login file that is there but
// cannot be read or holds no password.
inline constexpr int ErrLoginFile = 2113;

// The login file of the working folder.
QString loginFilePath();
// True when the working folder has a login file, empty or not: an emptied
// file is a login that can no longer be checked, not a login switched off.
bool localLoginExists();

struct LocalLogin {
    QString userName;
    // The password hash; from an earlier version, a plain value or one
    // encrypted for the user who set it.
    QString storedPassword;
};

// The login in the file; nullopt when there is no file. Throws
// kx::platform::Error (ErrLoginFile) with a message for the user when the
// file cannot be read or holds no password, so the login is refused.
std::optional<LocalLogin> readLocalLogin();

// True when the stored value is not yet a password hash (a value left by an
// earlier version); it is replaced by one as soon as a password matches it.
bool loginNeedsNewHash(const LocalLogin& login);

// True when the user name (letter case aside) and the password match, in
// the same time wherever a difference lies. Throws kx::platform::Error when
// an earlier version's encrypted value cannot be read (it was protected for
// another user, or changed by hand).
bool loginMatches(const LocalLogin& login, const QString& userName, const QString& password);

// Writes the login file anew, whole, with the user name and the password's
// hash, created with mode 0600.
void storeLocalLogin(const QString& userName, const QString& password);
// Removes the login file.
void removeLocalLogin();

struct PasswordChangeInput {
    QString userName;
    QString currentPassword;
    QString newPassword;
    QString confirmation;
};

enum class PasswordChangeResult {
    Changed,          // the new login is stored
    Removed,          // both new boxes empty and the user agreed: the login is gone
    RemovalDeclined,  // both new boxes empty and the user said no
    NothingToRemove,  // both new boxes empty and there is no login
    CurrentWrong,     // a login exists and the current password typed is not its
    Mismatch,         // the new password and its confirmation differ
    SameAsCurrent,    // the new password is the current one
};

// Decides and carries out a confirmed change; asks the removal question and
// shows the outcome through the prompt service. Throws kx::platform::Error
// when the login file cannot be read or written.
PasswordChangeResult changeLocalLogin(const PasswordChangeInput& input);

}  // namespace kx::shell
