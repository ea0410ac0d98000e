#pragma once

// The vendor's product-code strings: maintenance mark "Y", edition letter
// ("P", "T"; "Q" becomes "P"), module letters in the order of the module
// reference string and a user-count letter "a".."i". "S-VK", "S-JH" and
// "S-KAK" are whole-string codes that stay as they are.

#include "tools/billing/billing_settings.h"

#include <QString>

namespace kx::tools::billing {

inline const QString kModuleReference = QStringLiteral("LKPOVDFGJSWIBabcdefghi");

bool isSpecialProductCode(const QString& code);

// Trims text in place and returns its canonical form; count is the number
// of additional users that "LT", "LP", "LQ" and "YL" parts stand for.
QString MaaritaTuotteet(QString& text, const int& count);

// The annual-fee invoice-line text of a code for a year, in the words of the
// settings; the empty text when the code names no module. A text over 100
// characters falls back to a shorter form.
QString VuosimaksuNimike(const QString& code, const QString& year, const BillingSettings& words);

}  // namespace kx::tools::billing
