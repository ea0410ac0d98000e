#pragma once

// The turn of the accounting year: the chart's closing figures of the
// previous year carried into the current year's chart, and the next year's
// database made from the current one.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kx::bookkeeping {

struct CarryOver {
    bool done = false;
    bool cancelled = false;
    QString failure;              // shown already; nothing was written
    QStringList missingAccounts;  // balance-sheet accounts absent from the new chart
    bool resultAccountMissing = false;  // the new chart has no "E" account
};

// Carries previous's closings into current's chart in one transaction:
// every matched account's previous-year figure is last year's closing
// balance, recomputed from last year's journal; a balance-sheet account
// (by the current chart's class) opens with it; the period-result account
// ("T" in last year's chart) opens at 0 and the previous periods' result
// account ("E" in the current chart) opens with its own closing plus last
// year's result. stop is asked once per account; true rolls everything
// back ("Toiminta keskeytetty."). The balance check is left to the caller.
CarryOver carryBalances(platform::db::Database& current, platform::db::Database& previous,
                        const std::function<bool()>& stop = {});

// The menu command on the current database: the previous year's file is
// named from the current one's name; after the carry-over the balance
// check runs with its summary.
CarryOver SiirtoEdVuodelta(const QString& currentPath, const std::function<bool()>& stop = {});

struct YearOpening {
    bool done = false;
    QString newPath;   // the new current database on success
    QString failure;   // the reason, already shown, when it did not happen
};

// Opens the next accounting year of currentPath: the file is copied under
// a temporary name, its journal emptied, its company record given the new
// year (the day after the old last day, for one year; the old bounds as
// the previous period), the chart's balances carried over and checked, and
// only then renamed to the next year's name. Any failure removes the
// temporary file and leaves currentPath current and unchanged. afterStep,
// for tests, is called with "copy", "journal", "record" and "carry".
YearOpening SeuraavanVuodenAvaus(const QString& currentPath,
                                 const std::function<void(const QString&)>& afterStep = {},
                                 const std::function<bool()>& stop = {});

}  // namespace kx::bookkeeping
