#pragma once

// The ISO 20022 bank-to-customer debit/credit notification (camt.054): the
// booked incoming credits with a structured creditor reference become
// payments.

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Parses the bytes with libxml2 (no network, no document type, text decoded
// by the declared encoding) and finds elements by their local name, so any
// namespace prefix and any message version read the same. A transaction is
// taken when its entry is booked ("BOOK" as text or as the code inside
// Sts), a credit, not a reversal, and the transaction has a creditor
// reference. Column 2 is the IBAN of the transaction's own notification. A
// credit in another currency than EUR, an amount that is no number, and a
// file that is not well-formed XML are problems.
LukuTulos lueCamt054Tiedosto(const QByteArray& bytes, const QString& path);

}  // namespace kx::invoicing::bankfiles
