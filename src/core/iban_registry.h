#pragma once

#include <QString>
#include <QStringList>

namespace kx::core {

// The countries of the IBAN registry (ISO 13616) with the structure of their
// national part, the BBAN, as the registry writes it: runs of a length and a
// kind, "4!a6!n8!n" for four letters, six digits and eight digits ("c" lets
// a letter or a digit stand). An IBAN is the country code, two check digits
// and the BBAN; its length follows from the structure.

// The IBAN length of a country of the registry (upper-case code); 0 for
// others.
int ibanLength(const QString& countryCode);

// The codes of every country of the registry, in alphabetical order.
QStringList ibanCountryCodes();

// Why an IBAN in electronic form (no blanks, upper case) is no IBAN of the
// registry, in the user's words: an unknown country, the wrong length, a
// letter or digit where the country's structure has none, or check digits
// that do not match. The empty text for a valid IBAN. The national rules of
// a country (such as the Finnish account check digit) are the caller's.
QString ibanProblem(const QString& electronicIban);

}  // namespace kx::core
