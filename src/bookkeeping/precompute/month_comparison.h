#pragma once

// The previous-year monthly comparison of "TILIT52.RPT": for every account
// the sum of last period's month columns (ED_TAMMI .. ED_JOULU) of the
// calendar months the report's range covers, stored in Ed_kausi_kkyht.

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace kx::bookkeeping {

struct MonthComparison {
    bool stored = false;
    QString message;  // why nothing was stored (empty when stored)
    QString expression;  // the columns summed, such as "ED_JOULU+ED_TAMMI"
};

// Null month columns become 0 first (they stay so whatever follows). The
// range must lie in the accounting period of the company record, span at
// most twelve months and not start after it ends; otherwise the message
// is shown and Ed_kausi_kkyht is left as it was.
MonthComparison VertailuKuukaudet(platform::db::Database& db, const QDate& start,
                                  const QDate& end);

// Registers the report road's "VertailuKuukaudet" on the current database;
// its flag is 1 when the report must not print.
void registerMonthComparisonOpener();

}  // namespace kx::bookkeeping
