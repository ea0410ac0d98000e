#pragma once

// The first number of an invoice batch whose invoices carry national
// references. A company whose greatest invoice number is below 99 would give
// the batch's first invoice a reference under the national minimum of four
// digits: the user is told before anything is written, with the numbers, and
// may number the batch from 1001, the first number of an empty invoice table.

#include "core/viite.h"

#include <QString>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

// The first invoice number of an empty invoice table, and the one a batch
// may start from when the next free number makes no reference.
inline constexpr long kFirstInvoiceNumber = 1001;

// Why no reference can be built for the invoice number with the company's
// settings; empty when one can.
QString referenceRefusal(long number, const core::ReferenceSettings& reference);

// The least number the batch may take, to be compared with the next free one
// read under the run's lock: 0 when the next free number makes a reference,
// kFirstInvoiceNumber when the user chose to start from it. nullopt when the
// batch must not start: the user declined, no number makes a reference, or
// the next number could not be read; the user has been told.
std::optional<long> batchNumberFloor(platform::db::Database& db,
                                     const core::ReferenceSettings& reference,
                                     const QString& title);

}  // namespace kx::invoicing
