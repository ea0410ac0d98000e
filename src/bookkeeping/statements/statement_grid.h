#pragma once

// The posting row of an import grid (the statement and the receipt windows
// share columns 2 to 13): the texts of one grid row, the amount left to the
// window, whose amount rules differ.

#include "bookkeeping/statements/tito_statement.h"

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping::statements {

enum ImportColumn { IcDate = 2, IcVoucher, IcType, IcAccount, IcName, IcText, IcCentre,
                    IcCostType, IcProject, IcCode, IcDebit, IcCredit };

StatementRow rowTextsOf(const platform::grid::SpreadGrid& grid, int row);

}  // namespace kx::bookkeeping::statements
