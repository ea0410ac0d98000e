#pragma once

// Recurring transactions of the English edition: the rows of a voucher kept
// under a name in recurringnames and recurringtransactions, and read back
// as the rows of a new voucher.

#include "bookkeeping/journal/journal.h"

#include <QList>

namespace kx::bookkeeping {

// Asks for the name (proposed: the first row's description) and stores the
// rows 1 to the last one holding data (rows[0] is row 1) under the next
// transaction number, in one transaction. Refuses fewer than two rows and a
// name in use in any letter case. Returns the number stored, 0 when nothing
// was.
int saveTemplate(platform::db::Database& db, const QList<VoucherRow>& rows);

// The rows of a recurring transaction in row order, as the voucher grid
// takes them: type, account, description, department, an empty cost type,
// the VAT code, and a debit or a credit only where it is above zero.
QList<VoucherRow> readTemplate(platform::db::Database& db, int transactionNo);

}  // namespace kx::bookkeeping
