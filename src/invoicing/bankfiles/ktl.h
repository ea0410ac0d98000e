#pragma once

// The KTL reference-payment file: a fixed-position text file of incoming
// reference payments, Windows-1252, one record per line.

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Reads the payment records (kinds "3" and "5") into grid rows in file
// order; header, totals and other lines are passed over. A payment record
// that ends before its amount, or whose dates or amount are not digits, is a
// problem and gives no row. Amounts are written in the locale (125,5).
LukuTulos lueKtlTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
