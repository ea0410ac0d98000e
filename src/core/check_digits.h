#pragma once

#include <QString>

namespace kx::core {

// Remainder modulo 97 of a text of digits and letters read as one number,
// each letter A..Z (either case) standing for the two digits 10..35, as
// IBANs and RF references are checked (ISO 7064 MOD 97-10). The text is
// reduced piece by piece, so any length works. -1 when the text is empty or
// holds anything but ASCII digits and letters.
int mod97(const QString& digitsAndLetters);

// The two check digits of an IBAN or RF reference: body followed by the
// letters of its code and "00", 98 minus the remainder, two digits. The
// empty text when mod97 refuses the body.
QString mod97CheckDigits(const QString& body, const QString& code);

// True when every character is one of 0..9 (false for the empty text).
bool allDigits(const QString& text);

}  // namespace kx::core
