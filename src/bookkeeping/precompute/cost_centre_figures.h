#pragma once

// The cost-centre reports' figures of a period: every cost-centre account's
// (English department account's) amount as credit minus debit of its
// account and centre over the range, and the range in the company record.

#include "platform/db/database.h"

#include <QDate>

namespace kx::bookkeeping {

// One transaction: the English department rows are brought up to date
// first, then every row's amount and the recorded range are written.
// Returns the rows written.
int LaskeKustannuspaikat(platform::db::Database& db, bool english, const QDate& start,
                         const QDate& end);

// Registers the report road's "LaskeKustannuspaikat" on the current database.
void registerCostCentreFiguresOpener();

}  // namespace kx::bookkeeping
