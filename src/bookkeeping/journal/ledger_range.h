#pragma once

// The date range of a posting from a sister program's database: the
// report criteria dialog reduced to one date row, its preview button the
// transfer button. Each kind of transfer (the dialog's caption) keeps its
// own last range.

#include "platform/report/report.h"

#include <QString>

namespace kx::bookkeeping {

// selectionScript is "SELECTDATE=" and the table-qualified date field.
// Returns the bound condition of the range (empty jetSql when the dialog
// was closed without the transfer button or no date was given); voucherDate
// receives the end date when the transfer button was used.
platform::report::SqlCondition HaeReskontraRajaus(const QString& caption,
                                                  const QString& selectionScript,
                                                  const QString& rowLabel, QString& voucherDate);

}  // namespace kx::bookkeeping
