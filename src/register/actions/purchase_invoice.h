#pragma once

// The purchase-invoice definition's own step before a write: the biller's
// name and bank account kept on the invoice.

namespace kx::reg {

class RegisterWindow;

// A purchase invoice typed or changed in the register window keeps the name
// and the bank account of its biller (AS_NRO_HAK) in its own NIMI and
// PANKKITILI, as an imported invoice does: the window only shows them from
// the biller, and the invoice lists and the duplicate check read them from
// the invoice. A biller number that finds no biller leaves both empty.
void keepBillerOnInvoice(RegisterWindow& w);

// A stored purchase invoice with payments whose amount was typed anew: the
// payment run pays whatever the amount leaves unpaid, so the change is asked
// first. "Ei" puts the stored amount back on screen and writes nothing;
// false then. The rows of such an invoice changed are asked about alike, and
// "Ei" gives the stored rows back. True for any other record, and after
// "Kyllä".
bool askPaidAmountChange(RegisterWindow& w);

}  // namespace kx::reg
