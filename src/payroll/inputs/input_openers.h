#pragma once

namespace kx::payroll::inputs {

// Registers the tax-card windows, the yearly rates window and the pay
// import windows with the dispatcher.
void registerPayrollInputWindows();

}  // namespace kx::payroll::inputs
