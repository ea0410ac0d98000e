#pragma once

// One pay's calculation from its rows to its net pay. Everything is computed
// in memory; the pay is stored once, in one transaction, after every check
// has passed, so a calculation that stops leaves the stored pay as it was.

#include "payroll/pay_types.h"

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

PayResult computePay(platform::db::Database& db, const PayInput& input);

}  // namespace kx::payroll
