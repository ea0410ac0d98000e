#pragma once

// The balance check of the current company and period: the chart's debit,
// credit and balance totals brought in line with the journal (by the same
// recomputation the voucher entry relies on), the journal's balance, the
// period-result account, the row numbering within each voucher, undated
// entries and the chart's main groups. Problems are always shown; the
// closing summary only when the run is not quiet.

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <functional>

namespace kx::bookkeeping {

struct BalanceFindings {
    int correctedAccounts = 0;   // accounts whose totals were rewritten
    int trimmedEntries = 0;      // entries whose account had outer blanks
    int renumberedRows = 0;      // entries given their row number
    QList<int> datedEntries;     // entry numbers that got a date
    bool unbalanced = false;     // the journal's debits and credits differ
    bool missingResultAccount = false;
    bool entriesOnResultAccount = false;
    bool mainGroupsWrong = false;
    bool cancelled = false;
    bool completed = false;      // the check ran to its end
};

// Runs the check on db (Finnish or English tables by the database's own
// chart). stop is asked before each journal entry of the walk; true ends
// the check with "Tarkistuslaskenta keskeytetty.". The run is one
// transaction: every end of the check commits what it corrected so far, an
// error rolls it back.
BalanceFindings Saldotarkistus(platform::db::Database& db, bool quiet,
                               const std::function<bool()>& stop = {},
                               const QDate& today = QDate::currentDate());

// Runs the check on the current database (TietokantaPolku) with the shared
// progress window's abort button; the voucher window's close calls it with
// quiet set.
BalanceFindings SaldotarkistusNykyinen(bool quiet);

}  // namespace kx::bookkeeping
