#pragma once

// The sales-invoice definitions' entries of the definition actions:
// "LASKUT.FLD" (the Finnish tables Laskut and Maksut) and "INVOICES.FLD"
// (the English edition's invoices and payments).

namespace kx::reg {

void addInvoiceDefinitionActions();

}  // namespace kx::reg
