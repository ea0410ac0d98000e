#pragma once

namespace kx::bookkeeping {

// Registers the bookkeeping windows with the command dispatcher: the chart
// of accounts (through "YhtionValinta" with "Tilit"), last period's monthly
// figures, the cost-centre budgets, the VAT rate change and the voucher
// window "Kirjaus".
void registerBookkeepingOpeners();

}  // namespace kx::bookkeeping
