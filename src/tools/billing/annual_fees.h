#pragma once

// The vendor's maintenance billing in its own contract-billing database:
// the products invoiced in a year, the monthly-fee replacement of the
// software customers' standing billing rows and the annual-fee rows written
// from each customer's product-code string. Each command works on the
// database handle it is given, never on the current company, and writes in
// one transaction.

#include "platform/db/database.h"
#include "tools/billing/billing_settings.h"

#include <QString>

namespace kx::tools::billing {

// "TUOTERYHMÄT", a line break, and for each product invoiced in the year a
// line break, its code, a tab and its name, in code order.
QString invoicedProductsText(platform::db::Database& db, int year);

// Asks first; then the standing billing rows of the customers of the
// monthly-fee groups are replaced by one monthly-fee row each. The rows of
// other customers stay. Returns the rows written, -1 when not run.
int replaceMonthlyFees(platform::db::Database& db, const BillingSettings& settings);

// The annual-fee rows of every annual-fee customer from its product-code
// string, the stored codes made canonical and the year moved in the main
// rows of the customers processed. Ends with a message when customers were
// processed; returns the rows written.
int writeAnnualFeeRows(platform::db::Database& db, const BillingSettings& settings);

// Opens the vendor's billing database on a handle of its own; on failure
// the message names the file and the handle stays closed.
platform::db::Database openBillingDatabase(const BillingSettings& settings);

}  // namespace kx::tools::billing
