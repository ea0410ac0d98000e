#pragma once

namespace kx::purchases {

// Registers the purchase ledger's windows with the command dispatcher:
// "SEPAOstolaskut" (its payment and booking modes) and "Ostolaskut". Each
// is one instance: a second command while it is open shows the open window
// with the captions and mode of the new command.
void registerPurchaseOpeners();

}  // namespace kx::purchases
