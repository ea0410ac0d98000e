#pragma once

namespace kx::bookkeeping {

// Registers the company and period commands with the dispatcher: the
// balance check, the carry-over, the next-year opening, the change of
// period, the report values and the open-windows guard.
void registerCompanyOpeners();

// The guard of the administrative commands: true when data windows stayed
// open (the user did not let them close).
bool IkkunatJaivatAuki();

}  // namespace kx::bookkeeping
