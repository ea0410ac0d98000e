#pragma once

namespace kx::bookkeeping {

// Registers the bookkeeping windows with the command dispatcher: the chart
// of accounts (through "YhtionValinta" with "Tilit"), last period's monthly
// figures, the cost-centre budgets and the VAT rate change.
void registerBookkeepingOpeners();

}  // namespace kx::bookkeeping
