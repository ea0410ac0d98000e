#pragma once

// The filing login kept in a company's settings text ("TyviElma.fld" of the
// periodic VAT return, "Alv_ilmoitus.fld" of the EU sales summary): the keys
// "Käyttäjätunnus" and "Salasana". The password is stored only in the
// protected form of platform/secrets and only while "Tallenna salasana" is
// ticked; a plain value left by an earlier version is read and at once
// written back protected. The file is readable by its owner alone.

#include <QString>

namespace kx::filings::vat {

struct VatAccount {
    QString user;
    QString password;           // in clear, for the window's masked box
    bool savePassword = false;  // a stored password was found
};

VatAccount readVatAccount(const QString& path);
// Writes both keys (other keys of the file stay): the password protected
// when savePassword is set and it is not empty, else an empty value.
void writeVatAccount(const QString& path, const VatAccount& account);

}  // namespace kx::filings::vat
