#pragma once

namespace kx::payroll {

// The pickers of the payroll's code columns in the register windows.
void registerPayrollColumnBehaviours();

}  // namespace kx::payroll
