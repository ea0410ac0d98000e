#pragma once

namespace kx::invoicing {

// Registers the contract invoicing windows with the command dispatcher.
void registerContractWindows();

}  // namespace kx::invoicing
