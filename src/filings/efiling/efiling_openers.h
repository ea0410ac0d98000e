#pragma once

// The e-filing transfer window and the sent-items window, handed to the
// shell for the windows that send record text.

namespace kx::filings::efiling {

void installEfilingWindows();

}  // namespace kx::filings::efiling
