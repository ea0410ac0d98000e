#pragma once

// "Poista maksuerä" of both pay import windows: removes every pay of one
// payment batch on one payment date, with its pay rows, so that the batch can
// be imported again. Employees, pay types and start data stay.

#include "platform/db/database.h"

#include <QDate>

namespace kx::payroll::imports {

// Asks the payment date and the batch number through the prompt service,
// proposing those of the pay made last (today and 1 when there is none); a
// wrong date, Cancel or a number below 1 end silently. The question names the count of the batch's
// pays and how many of them already carry an income-register reference (No is then the default).
// The deletion is one transaction. True when it deleted.
bool deleteImportBatch(platform::db::Database& db, const QDate& today = QDate::currentDate());

}  // namespace kx::payroll::imports
