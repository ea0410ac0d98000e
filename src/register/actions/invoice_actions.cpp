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
// The window's text box of the column, or nullptr.
QLineEdit* boxOf(RegisterWindow& w, const QString& column) {
    for (int i = 0; QLineEdit* box = w.text1(i); ++i)
        if (box->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

// Whether the save is one of the user's own: a new record, or changes.
bool ownSave(RegisterWindow& w) {
    return w.Data1.anyChanged() || w.Data1.recordset().editMode() == platform::db::EditMode::Adding;
}

void referenceOfTheNumber(RegisterWindow& w) {
    if (!ownSave(w)) return;
    QLineEdit* number = boxOf(w, u"Laskunro"_s);
    QLineEdit* reference = boxOf(w, u"Pankkiviite"_s);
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

// An invoice stored without its delivery date (the rent kind's period) gets
// its invoice date, as the date fills it in when typed: the open invoices of
// a period choose by that date, and an invoice without one, a credit note
// whose period was emptied among them, would be left out at every cut-off.
void deliveryDateOfTheDate(RegisterWindow& w) {
    if (!ownSave(w)) return;
    QLineEdit* date = boxOf(w, u"Paivays"_s);
    QLineEdit* delivery = boxOf(w, u"Toimituspv"_s);
    if (!date || !delivery || !delivery->text().trimmed().isEmpty()) return;
    const QString text = date->text().trimmed();
    if (text.isEmpty()) return;
    platform::DataControl::setControlText(delivery, text);
    platform::DataControl::setDataChanged(delivery, true);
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
    finnish.beforeWrite << referenceOfTheNumber << deliveryDateOfTheDate;
    finnish.firstRecord = [](RegisterWindow& w) {
        w.giveFirstInvoiceTerms(InvoiceVariant::Finnish);
    };
    finnish.mayWrite <<
        [](RegisterWindow& w) { return mayStoreUndated(w, InvoiceVariant::Finnish); };
    addDefinitionActions(u"LASKUT.FLD"_s, std::move(finnish));
    DefinitionActions rent;
    rent.beforeWrite << referenceOfTheNumber << deliveryDateOfTheDate;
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
