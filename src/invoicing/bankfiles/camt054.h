#pragma once

// The ISO 20022 bank-to-customer debit/credit notification (camt.054): the
// booked incoming credits with a structured creditor reference become
// payments.

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Parses the bytes with libxml2 (no network, no document type, text decoded
// by the declared encoding) and finds elements by their local name, so any
// namespace prefix and any message version read the same. A transaction of
// a booked entry ("BOOK" as text or as the code inside Sts) gives one row
// per structured creditor reference (Strd may repeat: an invoice less a
// credit note, several invoices at once), each with its referred
// document's amount; their sum, less the credit notes the payer names by
// their document number only (a block without a reference, of type CREN or
// with a credit note amount), must equal the transaction's amount, and the
// credit comes off the references' rows in their order. A
// reversal (RvslInd), a return (RtrInf) and a debit of a received transfer
// or direct debit give negative rows; other debits are the company's own
// payments and are passed over. Column 5 is the bank's identity of the
// entry (AcctSvcrRef of the transaction, else of the entry, else NtryRef),
// the second and later references of a transaction with "/n" behind it.
// Column 2 is the IBAN of the transaction's own notification. A credit in
// another currency than EUR, an amount the schema does not allow (a
// non-negative decimal with "." and at most five fraction digits) or
// beyond the money range, references that do not add up, and a file that
// is not well-formed XML are problems, and nothing of such a transaction
// is taken.
LukuTulos lueCamt054Tiedosto(const QByteArray& bytes, const QString& path);

}  // namespace kx::invoicing::bankfiles
