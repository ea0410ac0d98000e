#pragma once

// What the payroll reports print beside the pays themselves: the totals of
// the selected pays in the company row, and the pay rows spread over the
// cost centres in the work table KpErittely.

#include "platform/value.h"

#include <QList>
#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

// The report's selection as the report road binds it: a condition over
// Palkat with "?" for each value, empty for all pays.
struct PaySelection {
    QString condition;
    QList<platform::Value> parameters;
};

// Sums the selected pays into the sixteen total fields of the first Yhtio
// row (Null when no pay matches). Errors are thrown to the caller; the row
// is then not changed.
void HaePalkkasummat(platform::db::Database& db, const PaySelection& selection);

// Writes one work row per selected pay row and cost centre from the table's
// start; the rows an earlier, larger run left past them stay, marked free
// (PalkkaId -1). Rows coded "91" to "94" are spread by share columns 1 to 4;
// each part is rounded to the cent and the last cost centre takes what is
// left, so the parts add up to the row. Written by statements, so a server
// company's work table, which has no key, is written as well. One
// transaction.
void JaaKustannuspaikoille(platform::db::Database& db, const PaySelection& selection);

}  // namespace kx::payroll
