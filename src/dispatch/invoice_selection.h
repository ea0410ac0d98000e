#pragma once

// Direct debit ("SUORAVELOITUS") and receivables financing
// ("LASKUSAATAVARAHOITUS"): the criteria dialog, reduced to the invoice date
// and the invoice number, selects the sales invoices for the bank file; the
// file window gets the selection and the four criteria texts.
//
// The file window ("SVELFRM" for direct debit, "LaSaatavaRah" for
// factoring) is reached through the dispatcher's table, shown modally with
// tag = the invoice condition over Laskut and Asiakk (bound: "?" for every
// value in parameters; argument holds the same text), and values = invoice
// date from, to, invoice number from, to, as typed.

#include "platform/report/report.h"

#include <QString>

namespace kx::dispatch {

// The condition on the customer's invoicing method of each command.
inline constexpr char kDirectDebitMethod[] = "Asiakk.Laskutustapa = 'SUORAVELOITUS'";
inline constexpr char kFactoringMethod[] =
    "LEFT(Asiakk.Laskutustapa,9) IN ('FACTORING','FAKTORING')";

// The dialog's condition and the method clause, as whole clauses.
platform::report::SqlCondition invoiceSelectionCondition(
    const platform::report::SqlCondition& dialog, bool factoring);

// Registers the command with the dispatcher (target "SUORAVELOITUS").
void registerInvoiceSelection();

}  // namespace kx::dispatch
