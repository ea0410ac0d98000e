#pragma once

#include <QString>

namespace kx::runtime {

// The business register's open-data service: a company's name and address by
// its business ID, so that a purchase invoice read from an operator's JSON can
// show its supplier.

// The setting that holds the service's base address: a text value of the
// settings store (root "HKCU"), section kBusinessRegisterSection, key
// kBusinessRegisterKey.
inline constexpr char kBusinessRegisterSection[] = "Software\\KX4700\\Services";
inline constexpr char kBusinessRegisterKey[] = "BusinessRegisterAddress";
// The base address in use: the setting without a trailing "/"; empty when
// the user has set none, and then nothing is asked.
QString businessRegisterAddress();

// Asks the register for the company of businessId and fills the outputs from
// the first result: name from its "name", and street, postCode and city from
// the "street", "postCode" and "city" of the second entry of its "addresses".
// Each of the four is read by itself: one that cannot be read (no answer, no
// results, fewer than two addresses, a missing key) keeps the caller's value
// and the others go on. Returns the name output as it then stands.
//
// Without the address setting nothing is sent: the message names the
// settings window's row. The business ID is checked with YtunnusOk first; an ID it rejects (with
// its own message) is never sent, and the outputs stay as they were. An
// answer the JSON reader finds truncated or malformed changes nothing. A
// failed request has been reported by the HTTP client; nothing else is shown.
QString HaeYritystiedot(const QString& businessId, QString& name, QString& street,
                        QString& postCode, QString& city);

}  // namespace kx::runtime
