#pragma once

// The filing password kept in a company's settings text ("TyviElma.fld",
// "Alv_ilmoitus.fld"): key "Salasana", stored only in the protected form of
// platform/secrets. A plain value left by an earlier version is read and at
// once written back protected; the file is readable by its owner alone.

#include <QString>

namespace kx::filings::efiling {

// The password in clear, empty when none is stored or when it was protected
// under another user's key (the box is then asked again).
QString lueSalasana(const QString& settingsFile);
// Stores the password protected, or an empty value when it is empty.
void tallennaSalasana(const QString& settingsFile, const QString& password);

}  // namespace kx::filings::efiling
