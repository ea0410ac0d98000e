#pragma once

namespace kx::payroll {

// The payroll sums and the cost-centre spread that the report road runs by
// name before the payroll reports that print them.
void registerPayrollReportOpeners();

}  // namespace kx::payroll
