#pragma once

// The income-register and VAT windows, registered with the dispatcher.

namespace kx::filings {

void registerFilingWindows();

}  // namespace kx::filings
