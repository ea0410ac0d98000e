#pragma once

#include <QString>

namespace kx::core {

// Bank accounts: the Finnish domestic written form (bank part, dash, rest),
// its 14-digit machine form by the bank-group rules with its Luhn check
// digit, and IBANs. Routines that fail return the marker "VIRHE"; the empty
// text means a missing account.

inline const QString kAccountError = QStringLiteral("VIRHE");

// The countries whose IBAN prefix the account fields recognise, each code
// followed by a blank.
inline const QString kIbanCountries = QStringLiteral(
    "AL AD AT BE BA BG CH CY CZ DE DK EE ES FI FR GB GI GR HR HU IE IL IS IT LI LT LU LV MC ME MK "
    "MT "
    "MU NL NO PT PL RO RS SE SI SK SM TN TR ");

// The IBAN length of a recognised country (upper-case code); 0 for others.
int ibanLength(const QString& countryCode);

// True when the first two characters, blanks aside, are digits: the account
// is written in the domestic form rather than as an IBAN.
bool isDomesticAccount(const QString& account);

// The 14-digit machine form of a domestic account. The empty text when the
// account without blanks is shorter than 8 characters or holds anything but
// digits and "-"; "VIRHE" when the bank group is unknown (first digit 0 or
// 9), the account has fewer than 8 or more than 14 digits, or the check
// digit is wrong. Shows no message.
QString TilinumeroKonekieliseksi(const QString& account);

// The general account check of the account fields. The empty text for an
// empty account; in the English edition the account unchanged. A domestic
// account gives its machine form; a Finnish IBAN "FIcc" and the machine form
// (its check digits must be right too); an IBAN of another recognised country
// is checked by the IBAN rule (the country's length and the check digits)
// and comes back without blanks. A rejected account gives "VIRHE", and the
// message "Pankkitili ... virheellinen" unless it held a character other than
// a digit or "-" in the domestic part.
QString TarkistaPankkitili(const QString& account);

// The Finnish IBAN of a domestic account, without blanks. The account comes
// back unchanged when it is empty, not in the domestic form, or rejected (the
// user has then seen the check's message).
QString TilinumeroIBAN(const QString& account);

// True for a valid IBAN: a Finnish one of 18 characters whose account part is
// a valid domestic account, or one of another recognised country with that
// country's length; the check digits must be right. Blanks are ignored.
bool IBANOk(const QString& iban);

}  // namespace kx::core
