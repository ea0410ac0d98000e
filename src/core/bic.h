#pragma once

#include <QString>

namespace kx::core {

// A bank's BIC as the banks' credit-transfer files take it: four letters of
// the bank, two of its country, a location of two letters or digits (not a
// zero or one first, not the letter O second) and, optionally, a branch of
// three, all upper case: "NDEAFIHH", "OKOYFIHHXXX". A shorter, longer or
// otherwise written code would make the whole payment file refused.
bool BicOk(const QString& bic);

// The message that names a refused BIC, with what a BIC is made of, and its
// title, in the edition's words.
QString bicRefusal(const QString& bic);
QString bicCheckTitle();

// The check of a BIC field: an empty field passes; a BIC that is none is
// told with the message above and gives true.
bool refuseBic(const QString& text);

// An e-invoice intermediator is a bank's BIC or an operator's identifier
// ("003723327487", "E204503"). A text of a BIC's length with a country's
// code in places 5 and 6 ("ND3AFIHH", "DABAFIH") is a BIC typed wrong; seven
// characters count only when the bank's part is letters.
bool looksLikeBicAttempt(const QString& text);

// The check of an intermediator field: a BIC attempt that is no BIC is told
// with the BIC message and gives true; an operator's identifier passes.
bool refuseIntermediator(const QString& text);

}  // namespace kx::core
