#pragma once

namespace kx::payroll::outputs {

// The windows of the payroll's outputs (pay slips by e-mail, the pension
// reports and the older salary payment files), by the names the
// dispatcher's commands use.
void registerPayrollOutputWindows();

}  // namespace kx::payroll::outputs
