#pragma once

// The cost-centre reports' figures of a period: every cost-centre account's
// (English department account's) amount as credit minus debit of its
// account and centre over the range, and the range in the company record.

#include "platform/db/database.h"

#include <QDate>
#include <functional>

namespace kx::bookkeeping {

// One transaction: the English department rows are brought up to date
// first, then every row's amount and the recorded range are written.
// Returns the rows written. beforeRow, when given, is asked before each row
// with its account (the progress window's turn); true cancels: "Laskenta
// keskeytetty." is told, nothing changes and the answer is -1.
int LaskeKustannuspaikat(platform::db::Database& db, bool english, const QDate& start,
                         const QDate& end,
                         const std::function<bool(const QString&)>& beforeRow = {});

// Registers the report road's "LaskeKustannuspaikat" on the current database.
void registerCostCentreFiguresOpener();

}  // namespace kx::bookkeeping
