#pragma once

// The web-service account of the income-register sending settings
// "katre_lahetys.txt" (company-specific name), which the income-register
// filing window and the tax-card windows share: the keys "Käyttäjätunnus",
// "Salasana" and "TallennaSalasana". The password is kept only in the
// protected form of platform/secrets, and only while "TallennaSalasana" is
// ticked; the file is readable by its owner alone.

#include <QString>

namespace kx::runtime {

struct KatreAccount {
    QString user;
    QString password;           // in clear, for the window's masked box
    bool savePassword = false;  // "Tallenna salasana"
    // The file held the password in clear (written by an earlier version);
    // the next write protects it.
    bool plainPasswordRead = false;
};

// The current company's account file in the working folder.
QString katreAccountFile();

// The account as the file holds it. A protected password is unprotected; a
// plain value is taken unchanged; one this user cannot unprotect reads as
// empty. "Tallenna salasana" is ticked when a password was read. A missing
// file gives an empty account.
KatreAccount readKatreAccount(const QString& path);

// Writes the three keys (other keys of the file stay): the password
// protected when savePassword is set and it is not empty, else an empty
// value. The file is created with mode 0600 and kept so.
void writeKatreAccount(const QString& path, const KatreAccount& account);

// Makes the file (created empty when missing) readable and writable by its
// owner only.
void restrictToOwner(const QString& path);

}  // namespace kx::runtime
