#pragma once

// The VAT reports' preparation: every journal row of the period gets its
// account's VAT percentage, signed by how its voucher carries VAT: positive
// when the voucher has no VAT posting row, negative when it has one, and 0
// on a VAT-coded row of such a voucher. Rows with a month-end VAT code, a
// Null code, or an account missing from the chart keep what they had.

#include "platform/db/database.h"

#include <QDate>

namespace kx::bookkeeping {

// Rewrites the percentages of the rows dated start..end (both days
// included, any time of day) in one transaction, writing only a row whose
// percentage reads otherwise (an empty one reads as 0); returns the rows
// given a percentage, written or already holding it. A voucher without a
// VAT posting row whose rows on accounts with a percentage add up to
// nothing (an amount moved between taxed accounts) holds no VAT: its rows
// get 0.
int AlvTiedotTositteille(platform::db::Database& db, bool english, const QDate& start,
                         const QDate& end);

// Registers the report road's "AlvTiedotTositteille" on the current database.
void registerVatRatesOpener();

}  // namespace kx::bookkeeping
