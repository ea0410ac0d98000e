#pragma once

// The two VAT windows, registered with the dispatcher.

namespace kx::filings::vat {

void registerVatWindows();

}  // namespace kx::filings::vat
