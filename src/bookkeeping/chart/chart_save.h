#pragma once

// Checking and saving the chart grid's rows (see chart_rows.h). The save
// writes every account row into the account table, rebuilds the main-group
// and group tables from the group rows above the accounts, and works out
// each account's groups and balance-sheet or profit-and-loss mark from the
// order of the rows, all in one transaction.

#include "bookkeeping/chart/chart_rows.h"

namespace kx::bookkeeping {

// The cell the check stopped at (1-based row and column), or ok.
struct ChartCheck {
    bool ok = true;
    int row = 0;
    int col = 0;
};

// Trims the numbers, fills empty kinds from the name or the number's length,
// and refuses a row without a number or a name, or an account of fewer than
// four characters, with its message.
ChartCheck TilitOk(ChartRows& rows, bool english);

enum class ChartSave {
    Committed,  // saved and kept
    Abandoned,  // refused (main group, step limit) or failed: rolled back
};

// dropLowNumbers: the Finnish bookkeeping program first removes the rows
// whose number is empty or sorts before "1"; the account table keeps those
// numbers' rows as they are.
ChartSave TallennaTilit(platform::db::Database& db, ChartRows& rows, bool english,
                        bool dropLowNumbers);

}  // namespace kx::bookkeeping
