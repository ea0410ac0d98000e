#pragma once

// The dispatcher's targets of meter readings, the estimate review and the
// fee-type price change.

namespace kx::invoicing::metered {

void registerMeterWindows();

}  // namespace kx::invoicing::metered
