#pragma once

// What leaving a header field derives: the invoice's payment term and due
// date, and the net amount and VAT of a purchase invoice's total.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// The payment term of an invoice: the term already chosen, else the
// customer's (Asiakk by ASIAKASNUM, the number bound as a number, where the
// company has that table), else the company's default; empty when none or
// when the look-up fails.
QString HaeLaskunMaksuehto(platform::db::Database& db, const QString& term, const QString& customerNumber);

// The days of a payment term: the number its text begins with (blanks
// ignored, digits with an optional "." and decimals), rounded half to even;
// 0 when the text does not begin with a number.
int paymentTermDays(const QString& term);
// The invoice date plus the term's days, a day beyond the month's end
// rolling over.
QDate dueDateFor(const QDate& invoiceDate, const QString& term);

struct NetAndVat {
    platform::Money net, vat;
};

// numerator / denominator as a count of cents, the tie to the even cent,
// computed exactly: a rate applied through four-decimal steps could round
// twice and make a false tie.
__extension__ typedef __int128 WideInt;  // products of two amounts' raw counts
platform::Money centsOfQuotient(WideInt numerator, WideInt denominator);

// A total including VAT split at the VAT percentage: the net amount rounded
// to the cent with ties to the even cent, the VAT the rest.
NetAndVat netAndVat(platform::Money total, platform::Money vatPercent);

}  // namespace kx::reg
