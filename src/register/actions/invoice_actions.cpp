#include "register/actions/invoice_actions.h"

#include "core/context.h"
#include "register/actions/definition_actions.h"
#include "register/register_window.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

void addInvoiceDefinitionActions() {
    // An invoice's payments go with it; they are no rows of its grid.
    DefinitionActions finnish;
    finnish.deleteCascades = {{u"Maksut"_s, u"Lasku_nro"_s}};
    finnish.newRecord = [](RegisterWindow& w) { return w.newInvoice(InvoiceVariant::Finnish); };
    addDefinitionActions(u"LASKUT.FLD"_s, std::move(finnish));

    DefinitionActions english;
    english.deleteCascades = {{u"payments"_s, u"invoice_id"_s}};
    // Outside the English edition the English invoices get no new record
    // from this window; it is only unlocked.
    english.newRecord = [](RegisterWindow& w) {
        return core::englishEdition() ? w.newInvoice(InvoiceVariant::English)
                                      : NewRecordOutcome::Added;
    };
    addDefinitionActions(u"INVOICES.FLD"_s, std::move(english));
}

}  // namespace kx::reg
