#pragma once

namespace kx::payroll {

// The pay slip window and the two payroll upgrades, by the names the
// dispatcher's commands use.
void registerPayrollOpeners();

}  // namespace kx::payroll
