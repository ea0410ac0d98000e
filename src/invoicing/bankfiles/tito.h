#pragma once

// The TITO account statement: only its basic transaction records (T10) are
// read, and the account from its header record (T00).

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Reads the T10 records of at least 188 characters (by their length field
// and by the line) with transaction code "1" or below into grid rows, in
// file order; column 2 is the account of the T00 record (positions 10-23),
// column 4 the payment date (43-48), the value date (37-42) apart, and the
// payer's name whole (35 characters).
// A record whose dates or amount are not digits is a problem and gives no
// row. t10Lukumaara receives the count of lines beginning "T10".
LukuTulos lueTitoTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale,
                          int* t10Lukumaara = nullptr);

}  // namespace kx::invoicing::bankfiles
