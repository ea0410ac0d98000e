#pragma once

// The employer's return windows and the pay updates of the annual return,
// registered with the dispatcher.

namespace kx::filings::employer {

void registerEmployerWindows();

}  // namespace kx::filings::employer
