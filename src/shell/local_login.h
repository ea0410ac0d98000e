#pragma once

// The local login: when the working folder holds the login file, the program
// asks for a user name and password before the main window opens. The file
// keeps the user name and the password in protected form (encrypted for the
// user, see platform/secrets), never in clear.

#include <QString>
#include <optional>

namespace kx::shell {

inline constexpr char kLoginFileName[] = "psw.txt";

// The login file of the working folder.
QString loginFilePath();
// True when the working folder has a (non-empty) login file.
bool localLoginExists();

struct LocalLogin {
    QString userName;
    QString storedPassword;  // protected, or plain from an earlier version
};

// The login in the file; nullopt when there is none. Throws
// kx::platform::Error when the file cannot be read.
std::optional<LocalLogin> readLocalLogin();

// True when the user name (letter case aside) and the password match. A
// plain password left by an earlier version matches as it stands. Throws
// kx::platform::Error when the stored password cannot be read (it was
// protected for another user, or changed by hand).
bool loginMatches(const LocalLogin& login, const QString& userName, const QString& password);

// Writes the login file anew with the user name and the password protected.
void storeLocalLogin(const QString& userName, const QString& password);
// Removes the login file.
void removeLocalLogin();

// The password change, as the change dialog gives it.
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
