#include "register/actions/invoice_actions.h"

#include "core/company.h"
#include "core/context.h"
#include "core/translation.h"
#include "core/viite.h"
#include "platform/datacontrol/data_control.h"
#include "platform/ui/prompt.h"
#include "register/actions/definition_actions.h"
#include "register/register_window.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace style = platform::ui::style;

namespace {

// An invoice stored without a reference gets the company's reference of its
// number, national or RF by the company's setting, as the batch runs give
// their invoices theirs. Only a save of the user's own (a new record, or
// changes) makes one: browsing an old invoice writes nothing.
void referenceOfTheNumber(RegisterWindow& w) {
    platform::db::Recordset& rs = w.Data1.recordset();
    if (!w.Data1.anyChanged() && rs.editMode() != platform::db::EditMode::Adding) return;
    QLineEdit* number = nullptr;
    QLineEdit* reference = nullptr;
    for (int i = 0; QLineEdit* box = w.text1(i); ++i) {
        const QString column = box->property("dataField").toString();
        if (column.compare(u"Laskunro"_s, Qt::CaseInsensitive) == 0) number = box;
        if (column.compare(u"Pankkiviite"_s, Qt::CaseInsensitive) == 0) reference = box;
    }
    if (!number || !reference || !reference->text().trimmed().isEmpty()) return;
    QString base = number->text().trimmed();
    if (base.isEmpty()) return;
    QString made = core::MuodostaViite(base);
    if (!made.isEmpty() && core::HaeRFviite().compare(u"1"_s, Qt::CaseInsensitive) == 0)
        made = core::MuodostaRFViite(made);
    if (made.isEmpty()) return;
    platform::DataControl::setControlText(reference, made);
    platform::DataControl::setDataChanged(reference, true);
}

// An invoice is not stored without its date unless the user says so: the
// undated invoice has no due date, no place in the period's books and no
// new invoice after it.
bool mayStoreUndated(RegisterWindow& w, InvoiceVariant variant) {
    const QString column = invoiceColumns(variant).invoiceDate;
    for (int i = 0;; ++i) {
        QLineEdit* box = w.text1(i);
        if (!box) return true;
        if (box->property("dataField").toString().compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (!box->text().trimmed().isEmpty()) return true;
        const int buttons = style::YesNo | style::Question | style::DefaultButton2;
        const bool english = variant == InvoiceVariant::English;
        const QString question = undatedInvoiceQuestion(variant);
        const int answer = english
                               ? core::TranslMsgBox(question, buttons, newInvoiceTitle(variant))
                               : platform::ui::MsgBox(question, buttons, newInvoiceTitle(variant));
        if (answer == platform::ui::answer::Yes) return true;
        if (box->isVisible() && box->isEnabled()) box->setFocus();
        return false;
    }
}

}  // namespace

void addInvoiceDefinitionActions() {
    // An invoice's payments go with it; they are no rows of its grid.
    DefinitionActions finnish;
    finnish.deleteCascades = {{u"Maksut"_s, u"Lasku_nro"_s}};
    finnish.newRecord = [](RegisterWindow& w) { return w.newInvoice(InvoiceVariant::Finnish); };
    finnish.beforeWrite << referenceOfTheNumber;
    finnish.firstRecord = [](RegisterWindow& w) {
        w.giveFirstInvoiceTerms(InvoiceVariant::Finnish);
    };
    finnish.mayWrite <<
        [](RegisterWindow& w) { return mayStoreUndated(w, InvoiceVariant::Finnish); };
    addDefinitionActions(u"LASKUT.FLD"_s, std::move(finnish));
    DefinitionActions rent;
    rent.beforeWrite << referenceOfTheNumber;
    addDefinitionActions(u"VUOKRALASKUT.FLD"_s, std::move(rent));

    DefinitionActions english;
    english.deleteCascades = {{u"payments"_s, u"invoice_id"_s}};
    // Outside the English edition the English invoices get no new record
    // from this window; it is only unlocked.
    english.newRecord = [](RegisterWindow& w) {
        return core::englishEdition() ? w.newInvoice(InvoiceVariant::English)
                                      : NewRecordOutcome::Added;
    };
    english.firstRecord = [](RegisterWindow& w) {
        w.giveFirstInvoiceTerms(InvoiceVariant::English);
    };
    english.mayWrite <<
        [](RegisterWindow& w) { return mayStoreUndated(w, InvoiceVariant::English); };
    addDefinitionActions(u"INVOICES.FLD"_s, std::move(english));
}

}  // namespace kx::reg
