#pragma once

#include <QString>

namespace kx::core {

// The Finnish personal identity code: DDMMYY, the century sign, the
// individual number NNN and the check character. The century signs are "+"
// (1800s), "-", "Y", "X", "W", "V", "U" (1900s) and "A", "B", "C", "D",
// "E", "F" (2000s), upper case only.
//
// True for a valid code of 11 characters (the date of birth must exist in
// the century its sign gives, the individual number is 002 to 999), for a
// date of birth alone (6 characters,
// DDMMYY, a real date), and for the empty text. Shows no message.
bool HetuOk(const QString& code);

// The century a sign gives (1800, 1900 or 2000), or 0 for no century sign.
int hetuCentury(QChar sign);

// The business ID: exactly seven digits, a dash and the check digit
// ("1234567-8"), optionally followed by a dash and a three-digit
// establishment suffix ("1234567-8-123"). Nine digits without a dash and with
// a leading zero are read as the ID of the last eight. Every rejection
// shows a message titled "Y-tunnuksen tarkistus"; acceptance shows nothing.
bool YtunnusOk(const QString& businessId);
// The same check without a message, for values read from files.
bool businessIdValid(const QString& businessId);
// What a business-ID field takes: the empty text, a Finnish business ID, or
// a customer's or biller's identifier of another country, which begins with
// that country's two letters ("DE812345673") and is kept as typed. Shows no
// message; for values read from files as the form checks typed ones.
bool businessIdFieldAccepts(const QString& text);

// Why an OVT identifier (the EDI address "0037", the business ID's eight
// digits without its dash, and up to five characters of the receiver's own)
// is no such identifier, or the empty text for one and for the empty text.
// Blanks are ignored. Shows no message.
QString ovtRefusal(const QString& ovt);

// Why a customer's e-invoice address is none, or the empty text: a
// consumer's address is the IBAN of the receiving account, checked as an
// account; a company's OVT identifier ("0037...") carries its business ID,
// which must be one; an operator's address of another form is taken. Shows
// no message; the form tells the reason with its own check, an import
// leaves the address out and names it.
QString eInvoiceAddressRefusal(const QString& address);

// The Finnish VAT number a business ID makes ("1234567-8" gives
// "FI12345678"); empty when the text is no business ID.
QString vatNumberOfBusinessId(const QString& businessId);

}  // namespace kx::core
