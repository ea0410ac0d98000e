#pragma once

#include <QString>

namespace kx::platform::secrets {

// Remembered passwords are kept in the settings store only in protected form:
// encrypted with a key that belongs to the current user and lives in a file
// only that user can read. The protected form is printable text beginning with
// kProtectedPrefix, so a reader can tell it from a plain value written by an
// earlier version of the program.
inline constexpr char kProtectedPrefix[] = "kxp1:";

// Error numbers (kx::platform::Error) of this store.
inline constexpr int ErrUnreadableValue = 2110;  // tampered, foreign or damaged value
inline constexpr int ErrKeyFile = 2111;          // the key file cannot be made or read

// The folder of the key file: by default "kx4700/" in the user's config folder.
// Tests point it at a temporary folder; the empty text restores the default.
void setKeyFolder(const QString& folder);
QString keyFolder();    // ends with "/"
QString keyFilePath();  // keyFolder() + the key file's name

// True when the value is in protected form (by its prefix; nothing is
// decrypted).
bool isProtected(const QString& value);

// Encrypts the text for the current user. The key file is made on first use
// (mode 0600, folder 0700). Every call gives a different protected text, also
// for the same input. Throws kx::platform::Error (ErrKeyFile) when the key
// file cannot be made or read.
QString protect(const QString& plainText);

// Decrypts a protected value. A value that was changed, was protected under
// another key, or is not in protected form throws kx::platform::Error
// (ErrUnreadableValue); a wrong result is never returned.
QString unprotect(const QString& protectedText);

}  // namespace kx::platform::secrets
