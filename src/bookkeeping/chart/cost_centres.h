#pragma once

// Cost-centre accounts: one row per cost centre and profit-and-loss account
// with its budget, last period's and this period's amount (KpTilit; in the
// English edition depaccounts, which also keeps one row per account without
// a department). The update keeps the rows in step with the chart and the
// cost centres; the previous-period computation fills last period's amounts
// from the previous period's journal.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::bookkeeping {

struct CostCentreUpdate {
    enum class Status { Done, NoCentres, NoAccounts } status = Status::Done;
    // "centre/account" of the rows added, renamed and deleted.
    QStringList added, renamed, deleted;
};

// One transaction. New rows are numbered on from the highest ID; every
// look-up is by key in memory, every write by bound values.
CostCentreUpdate updateCostCentreAccounts(platform::db::Database& db, bool english);

// Replaces every cost-centre account's previous-period amount by minus the
// sum of the previous period's journal amounts of the same account and cost
// centre (0 when there are none), in one transaction; the English rows
// without a department take the journal rows without one. Returns the rows
// written.
int fillPreviousAmounts(platform::db::Database& current, platform::db::Database& previous,
                        bool english);

// The same for this period's amounts (Viennit, English current_amount): the
// source's journal rows dated start..end, both days included. Without
// valid dates it fills the previous-period amounts from the whole journal.
// beforeRow, when given, is asked before each row with the row's account;
// true stops the fill: nothing of it is written and the answer is -1.
int fillCostCentreAmounts(platform::db::Database& current, platform::db::Database& source,
                          bool english, const QDate& start, const QDate& end,
                          const std::function<bool(const QString&)>& beforeRow = {});

// The ledger computations' entry points on the current database
// (TietokantaPolku): the flag is set first and cleared when the amounts were
// filled. The English one updates the department accounts first and leaves
// the flag set, silently, when the previous period's file does not exist.
void LaskeKustannuspaikatTA(bool& failed);
void LaskeOsastoSummatEdellinen(bool& failed);

}  // namespace kx::bookkeeping
