#include "bookkeeping/statements/statement_grid.h"

#include "platform/grid/spread_grid.h"

namespace kx::bookkeeping::statements {

StatementRow rowTextsOf(const platform::grid::SpreadGrid& grid, int row) {
    StatementRow r;
    r.date = grid.text(IcDate, row);
    r.voucher = grid.text(IcVoucher, row);
    r.type = grid.text(IcType, row);
    r.account = grid.text(IcAccount, row);
    r.accountName = grid.text(IcName, row);
    r.description = grid.text(IcText, row);
    r.costCentre = grid.text(IcCentre, row);
    r.costType = grid.text(IcCostType, row);
    r.project = grid.text(IcProject, row);
    r.code = grid.text(IcCode, row);
    return r;
}

}  // namespace kx::bookkeeping::statements
