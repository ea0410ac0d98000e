#pragma once

namespace kx::payroll::inputs {

// Registers the tax-card windows and the yearly rates window with the
// dispatcher.
void registerPayrollInputWindows();

}  // namespace kx::payroll::inputs
