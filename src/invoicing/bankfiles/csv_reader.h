#pragma once

// A bank's semicolon-separated export of account transactions: only the
// incoming reference transfers with a valid reference become payments.

#include "invoicing/bankfiles/reference_rows.h"

namespace kx::invoicing::bankfiles {

// Every double quote is dropped, lines end at LF (a CR before it belongs to
// no field) and fields at ";". A line is taken when it has at least nine
// fields, fields 1 and 2 are dates in the locale, field 3 is an amount above
// zero (a "," or "." decimal mark), field 5 is exactly "VIITESIIRTO" and
// field 8 is a valid reference. Column 2 is the chosen account. A reference
// transfer whose amount is no number, or beyond the money range ("1e30", 18
// digits), is a problem naming the file, the line and the field; other
// lines are passed over without a problem.
LukuTulos lueCsvTiedosto(const QByteArray& bytes, const QString& path, const QString& pankkitili,
                         const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
