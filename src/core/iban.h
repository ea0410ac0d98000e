#pragma once

#include "core/iban_registry.h"

#include <QString>

namespace kx::core {

// Bank accounts: the Finnish domestic written form (bank part, dash, rest),
// its 14-digit machine form by the bank-group rules with its Luhn check
// digit, and IBANs. Routines that fail return the marker "VIRHE"; the empty
// text means a missing account.

inline const QString kAccountError = QStringLiteral("VIRHE");

// The message that names a refused account, and its title, in the
// edition's words: "Pankkitili ... virheellinen", "Tarkistus".
QString bankAccountRefusal(const QString& account);
QString bankAccountCheckTitle();

// An IBAN as people type and print it ("fi21 1234 5600 0007 85") in its
// electronic form: no blanks, upper case. Accounts are stored and written in
// this form.
QString ibanElectronicForm(const QString& iban);

// An IBAN as the system shows it in every form and grid and as people type
// it from the guides: upper case in groups of four ("FI10 1234 5600 0002
// 07"), whether it was stored with blanks or without. A text that is not
// written as an IBAN (a domestic account, a text with other characters)
// comes back unchanged.
QString ibanPrintForm(const QString& account);

// True when the text, blanks aside, begins with two letters: it is written as
// an IBAN rather than in the domestic form.
bool looksLikeIban(const QString& account);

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
// account gives its machine form. An IBAN, in either letter case and with
// blanks between its groups, is checked by its country's entry of the IBAN
// registry (length, where letters and digits stand, check digits; a Finnish
// one also by the domestic account rules) and comes back in electronic form.
// A rejected account gives "VIRHE", and the message "Pankkitili ...
// virheellinen" (an IBAN named in groups of four, with the reason), unless a
// domestic account held a character other than a digit or "-".
QString TarkistaPankkitili(const QString& account);

// Why TarkistaPankkitili would refuse the account, without a message, for
// accounts read from files: the empty text for an account it takes (and for
// an empty one), else the refusal's reason ("Pankkitili ... virheellinen"
// and, for an IBAN, what is wrong with it).
QString accountRefusal(const QString& account);

// The Finnish IBAN of a domestic account, without blanks. The account comes
// back unchanged when it is empty, not in the domestic form, or rejected (the
// user has then seen the check's message).
QString TilinumeroIBAN(const QString& account);

// The check of a field whose account is printed or written as an IBAN (the
// IBAN box of an invoice, a payment file's account): true when the text is
// no valid IBAN, told with the account check's message "Pankkitili ...
// virheellinen" and why (a domestic account is to be given as an IBAN); an
// empty text is not refused.
bool refuseIban(const QString& text);

// True for a valid IBAN of any country of the registry, blanks and letter
// case aside; a Finnish one's account part must also be a valid domestic
// account.
bool IBANOk(const QString& iban);

}  // namespace kx::core
