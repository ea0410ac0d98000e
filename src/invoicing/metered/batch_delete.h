#pragma once

// Deletion of a metered invoice batch by its marker: the invoices, their rows
// and the billing marks they left on readings, in one transaction.

#include "invoicing/contracts/contract_batch.h"

#include <QString>

namespace kx::invoicing::metered {

// Deletes the invoices whose Viitteemme2 is marker exactly as typed (the
// empty text included), after asking. A batch with payments booked to any of
// its invoices is refused with their numbers, and nothing is deleted.
DeletionOutcome LaskujenPoisto(platform::db::Database& db, const QString& marker);

}  // namespace kx::invoicing::metered
