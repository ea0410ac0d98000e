#pragma once

// What every SEPA credit-transfer file of the program shares: the banks'
// basic character set of names and addresses, the run's time stamp in its
// identifiers, and the BIC of a Finnish account's bank.

#include <QDateTime>
#include <QString>

namespace kx::banking {

// A name, address or message as the file carries it: markup characters and
// "&" dropped (with the blanks they leave), letters with marks as their base
// letters, and only the banks' basic characters kept.
QString sepaElementText(const QString& text);

// The template with the element text placeholder filled with the value in
// the banks' basic character set, as XML text.
QString fillSepaElement(const QString& xml, const QString& placeholder, const QString& value);

// "01234567": the time of day in hundredths of a second, eight digits.
QString runStamp(const QDateTime& now);

// The BIC of the bank of a Finnish IBAN (blanks and letter case aside), by
// its monetary institution code, from the shipped table
// "pankkitunnukset.txt"; empty for a foreign IBAN or an unknown code.
QString bicOfFinnishIban(const QString& iban);

}  // namespace kx::banking
