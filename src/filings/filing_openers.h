#pragma once

// The income-register windows, registered with the dispatcher.

namespace kx::filings {

void registerFilingWindows();

}  // namespace kx::filings
