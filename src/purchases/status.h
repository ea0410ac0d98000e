#pragma once

// The payment status of the purchase invoices at a cut-off date, for the
// report of unpaid purchase invoices.

#include "platform/db/database.h"

#include <QString>

namespace kx::runtime {
class WaitForm1;
}

namespace kx::purchases {

enum class StatusEnd { Finished, Aborted, Cancelled };

// Stores in every invoice's MAKSUTILANNE its LASKU_MK less the payments made
// on or before the cut-off, counted only for an invoice dated on or before
// it; asks to copy the invoice date into a missing delivery date. The wait
// window shows the progress and its "&Keskeytys" stops the pass between
// invoices. A cut-off that is no date is an error before anything changes;
// an empty OSTOLASK is a finished pass.
StatusEnd OstojenMaksutilanne(platform::db::Database& db, const QString& cutOff,
                              runtime::WaitForm1& wait);

// Registers the pass under its routine name for the report command.
void registerPaymentStatusRoutine();

}  // namespace kx::purchases
