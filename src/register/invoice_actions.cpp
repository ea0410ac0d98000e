#include "register/invoice_actions.h"

#include "register/definition_actions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

void addInvoiceDefinitionActions() {
    // An invoice's payments go with it; they are no rows of its grid.
    DefinitionActions finnish;
    finnish.deleteCascades = {{u"Maksut"_s, u"Lasku_nro"_s}};
    addDefinitionActions(u"LASKUT.FLD"_s, std::move(finnish));

    DefinitionActions english;
    english.deleteCascades = {{u"payments"_s, u"invoice_id"_s}};
    addDefinitionActions(u"INVOICES.FLD"_s, std::move(english));
}

}  // namespace kx::reg
