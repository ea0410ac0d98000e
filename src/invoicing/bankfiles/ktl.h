#pragma once

// The KTL reference-payment file: a fixed-position text file of incoming
// reference payments, Windows-1252, one record per line.

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Reads the payment records (kinds "3" and "5") into grid rows in file
// order; header and other lines are passed over. A payment record that ends
// before its amount, whose dates or amount are not digits, or whose
// currency is not the euro, is a problem and gives no row. A correction
// (position 88 "1") becomes the negative of its amount. The totals record 9
// is compared with the records read (count and amount of payments and of
// corrections, and the count of failed direct debits, whose feedback code
// at position 90 is neither "0" nor a blank); a mismatch is a problem that
// stops the booking of the file. Amounts are written in the locale (125,5).
LukuTulos lueKtlTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
