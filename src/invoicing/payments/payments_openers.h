#pragma once

namespace kx::invoicing {

// Registers the sales-ledger routines and windows with the dispatcher: the
// payment status recalculation that the unpaid-invoice reports run first,
// the margin calculation and the payment windows; and installs the cash
// payment as the register window's payment posting.
void registerPaymentOpeners();

}  // namespace kx::invoicing
