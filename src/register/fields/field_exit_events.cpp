// The register window's field exit and the derivations that hang on it.

#include "register/fields/field_exit_events.h"

#include "core/bic.h"
#include "core/company.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/viite.h"
#include "platform/datacontrol/data_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit.h"
#include "register/fields/field_wiring.h"
#include "register/fields/text_validate.h"
#include "register/register_window.h"
#include "register/rows/row_grid.h"
#include "register/rows/row_store.h"
#include "runtime/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

using platform::DataControl;
using platform::Value;

namespace {

QString boundColumn(const QObject* o) {
    return o ? o->property("dataField").toString() : QString();
}

QString definitionOf(RegisterWindow& w) { return runtime::tagOf(w.label(u"lblDBSetup"_s)); }

QComboBox* combo1(RegisterWindow& w, int index) {
    return qobject_cast<QComboBox*>(runtime::controlElement(&w, u"Combo1"_s, index));
}

QString relatedText(RegisterWindow& w, const QString& column) {
    FieldHost* host = fieldHostOf(w);
    if (!host || !host->relatedValue) return QString();
    const Value v = host->relatedValue(1, column);
    return v.isNull() ? QString() : v.toText();
}

// The customer number of a sales invoice: the payment term, due date and
// penalty interest.
void invoiceCustomerLeft(QWidget* window, int field) {
    auto& w = *static_cast<RegisterWindow*>(window);
    giveCompanyInterest(w);
    QComboBox* term = combo1(w, 0);
    if (!term || boundColumn(term).compare(u"MAKSUEHTO"_s, Qt::CaseInsensitive) != 0) return;
    QString invoiceDate;
    int due = -1;
    for (int i = 0; QLineEdit* box = w.text1(i); ++i) {
        const QString column = boundColumn(box);
        if (column.compare(u"ERAPV"_s, Qt::CaseInsensitive) == 0) {
            due = i;
            break;
        }
        if (column.compare(u"PAIVAYS"_s, Qt::CaseInsensitive) == 0) invoiceDate = box->text();
    }
    const QString found = HaeLaskunMaksuehto(w.Data1.database(), QString(), w.text1(field)->text());
    DataControl::setControlText(term, found);
    DataControl::setDataChanged(term, true);
    const QDate date = core::parseDateText(invoiceDate);
    if (due > 0 && date.isValid()) {
        w.text1(due)->setText(dueDateFor(date, found).toString(core::GetShortDateFormat()));
        DataControl::setDataChanged(w.text1(due), true);
    }
}

}  // namespace

void giveCompanyInterest(RegisterWindow& w) {
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->objectName() != u"Text1" && c->objectName() != u"Combo1") continue;
        const QString column = boundColumn(c);
        if (column.compare(u"VIIV_KORKO"_s, Qt::CaseInsensitive) != 0 &&
            column.compare(u"INTEREST_RATE"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (!DataControl::controlText(c).trimmed().isEmpty()) return;
        const QString rate = core::HaeYhtionLaskuehdot().viivKorko;
        if (rate.isEmpty()) return;
        DataControl::setControlText(c, rate);
        DataControl::setDataChanged(c, true);
        return;
    }
}

namespace {

// Whether the user typed a new value into the field this time: the text
// differs from the one it had when it got the focus.
bool typedAnew(RegisterWindow& w, int field) {
    return w.text1(field)->text() != w.state.KentanAlkuteksti;
}

// The amount or the supplier of a purchase invoice: the payables account
// and, while the invoice has at most one row, that row.
void purchaseInvoiceLeft(QWidget* window, int field) {
    auto& w = *static_cast<RegisterWindow*>(window);
    if (!typedAnew(w, field)) return;
    const int payables = w.FindFieldIndex(u"OSTOV_TILI"_s);
    if (payables >= 0) {
        QWidget* box = nullptr;
        for (QWidget* c : w.findChildren<QWidget*>())
            if ((c->objectName() == u"Combo1" || c->objectName() == u"Text1") &&
                c->property(runtime::IndexProperty).toInt() == payables &&
                boundColumn(c).compare(u"OSTOV_TILI"_s, Qt::CaseInsensitive) == 0)
                box = c;
        if (box && DataControl::controlText(box).isEmpty()) {
            DataControl::setControlText(box, relatedText(w, u"OSTOVELKATILI"_s));
            DataControl::setDataChanged(box, true);
        }
    }
    platform::grid::SpreadGrid* g = w.grid1();
    if (!g || g->lastDataRow() > 1) return;
    const QString expense = relatedText(w, u"MENOTILI"_s);
    const int amountField = w.FindFieldIndex(u"LASKU_MK"_s);
    if (expense.isEmpty() || amountField < 0 || !w.text1(amountField)) return;
    g->setText(2, 1, expense);
    g->setProperty(kRowFromAmountProperty, true);
    Grid1_EditMode(w, {2, 1, false, true});
    const NetAndVat split = netAndVat(core::TekstiRahaksi(w.text1(amountField)->text()),
                                      core::TekstiRahaksi(g->text(5, 1)));
    const platform::Money total = core::TekstiRahaksi(w.text1(amountField)->text());
    const QStringList fields = g->property("columnFields").toStringList();
    for (int c = 3; c <= g->columnCount(); ++c) {
        const QString f = fields.value(c - 1).toUpper();
        if (f == u"KIRJAUS_MK")
            g->setText(c, 1, localNumberText(split.net));
        else if (f == u"ALV")
            g->setText(c, 1, localNumberText(split.vat));
        else if (f == u"YHTEENSA") {
            g->setText(c, 1, localNumberText(total));
            Grid1_Change(w, c, 1);
        }
    }
}

}  // namespace

void Text1_LostFocus(RegisterWindow& w, int field) {
    QLineEdit* box = w.text1(field);
    FieldHost* host = fieldHostOf(w);
    if (!box || !host) return;
    const ColumnBehaviour* b = columnBehaviour(boundColumn(box), definitionOf(w));
    const bool derive = b && b->fieldExit && (!w.twin() || b->modalToo);
    const bool changed = DataControl::dataChanged(box);
    bool relationKey = false;
    for (int relation = 0; relation < 2; ++relation) {
        if ((relation == 0 ? host->relation1KeyField : host->relation2KeyField) != field) continue;
        relationKey = true;
        if (changed) {
            w.state.RelaatioAvainMuuttui = true;
            if (relation == 0)
                w.HaeRelaatioTiedot();
            else
                w.HaeRelaatioTiedot2();
            if (derive && relation == 0) b->fieldExit(&w, field);
            w.state.RelaatioAvainMuuttui = false;
        }
        box->setToolTip(QString());
    }
    if (!relationKey && derive && changed) b->fieldExit(&w, field);
}

namespace {

// The entry a definition already has for the column, to add to.
ColumnBehaviour entryOf(const QString& column, const QString& definition) {
    ColumnBehaviour b;
    if (const ColumnBehaviour* old = columnBehaviour(column, definition);
        old && old->definition == definition)
        b = *old;
    b.definition = definition;
    return b;
}

// The company's reference prefix and suffix are used only with a number
// length (and all three below 20 digits); without it the invoice number alone
// makes the reference. A prefix typed without a length did nothing, without a
// word: the form says so when one of the three is left.
void referencePartsLeft(QWidget* window, int) {
    auto& w = *static_cast<RegisterWindow*>(window);
    QString prefix, suffix, width;
    for (int i = 0; QLineEdit* box = w.text1(i); ++i) {
        const QString column = boundColumn(box);
        if (column.compare(u"ViiteAlkuosa"_s, Qt::CaseInsensitive) == 0) prefix = box->text();
        if (column.compare(u"ViiteLoppuosa"_s, Qt::CaseInsensitive) == 0) suffix = box->text();
        if (column.compare(u"ViiteLaskuNroPituus"_s, Qt::CaseInsensitive) == 0) width = box->text();
    }
    const qint64 length = core::TekstiRahaksi(width).raw() / platform::Money::kScale;
    const core::ReferenceSettings settings = core::finnishReferenceSettings(
        prefix, suffix, static_cast<int>(std::clamp<qint64>(length, 0, 1000)));
    if (settings.prefix.isEmpty() && settings.suffix.isEmpty()) return;
    if (core::referenceUsesParts(settings)) return;
    platform::ui::MsgBox(
        u"Viitteen alku- ja loppuosa tulevat viitteeseen vain, kun numeron pituus on annettu ja "
        "alkuosa, loppuosa ja numeron pituus ovat yhteensä alle 20 numeroa. Muuten viite "
        "muodostetaan pelkästä laskunumerosta."_s,
        platform::ui::style::Information, u"Viitenumero"_s);
}

}  // namespace

void registerFieldExitBehaviours() {
    const auto add = [](const QString& column, const QString& definition, auto exit,
                        bool modalToo) {
        ColumnBehaviour b = entryOf(column, definition);
        b.fieldExit = exit;
        b.modalToo = b.modalToo || modalToo;
        registerColumnBehaviour(column, b);
    };
    add(u"as_nro"_s, u"LASKUT.FLD"_s, invoiceCustomerLeft, false);
    // A rent invoice takes the company's term, due date and interest from the
    // tenant field as a sales invoice does from its customer's, so every
    // invoice of the company gets them, not only the one the user remembers.
    add(u"as_nro"_s, u"VUOKRALASKUT.FLD"_s, invoiceCustomerLeft, false);
    add(u"LASKU_MK"_s, u"OSTOLASK.FLD"_s, purchaseInvoiceLeft, false);
    add(u"AS_NRO_HAK"_s, u"OSTOLASK.FLD"_s, purchaseInvoiceLeft, false);

    // The company form serves every Finnish invoicing kind, but only sales
    // invoicing issues RF references: elsewhere a ticked "RF-viite" was
    // ignored without a word (national references and barcodes of version
    // 4 all the same), so those kinds do not offer it.
    for (const QString& column : {u"ViiteAlkuosa"_s, u"ViiteLoppuosa"_s, u"ViiteLaskuNroPituus"_s})
        add(column, u"YHTIO.FLD"_s, referencePartsLeft, false);
    {
        ColumnBehaviour b = entryOf(u"RFviite"_s, u"YHTIO.FLD"_s);
        b.offered = [](const QString& kind) { return core::rfReferencesOffered(kind); };
        registerColumnBehaviour(u"RFviite"_s, b);
    }

    const auto refuse = [](const QString& column, const QString& definition, auto check) {
        ColumnBehaviour b = entryOf(column, definition);
        b.refuses = check;
        registerColumnBehaviour(column, b);
    };
    const auto badAccount = [](const QString& text) {
        return !text.trimmed().isEmpty() && core::TarkistaPankkitili(text) == core::kAccountError;
    };

    // A customer's or member's e-invoice address goes into every e-invoice
    // sent to it: a consumer's is the IBAN of the receiving account, checked
    // as an account; a company's OVT identifier carries its business ID,
    // which must be one. An operator's address of another form is kept.
    const auto badOvt = [](const QString& text) {
        const QString refusal = core::ovtRefusal(text);
        if (refusal.isEmpty()) return false;
        platform::ui::MsgBox(refusal, platform::ui::style::Exclamation,
                             u"OVT-tunnuksen tarkistus"_s);
        return true;
    };
    const auto badEInvoiceAddress = [badAccount, badOvt](const QString& text) {
        // The imports take an address by the same rule.
        if (core::eInvoiceAddressRefusal(text).isEmpty()) return false;
        const QString compact = QString(text).remove(u' ');
        return core::looksLikeIban(compact) ? badAccount(compact) : badOvt(compact);
    };
    for (const QString& definition : {u"ASIAKK.FLD"_s, u"JASENET.FLD"_s}) {
        refuse(u"OVT"_s, definition, badOvt);
        refuse(u"IBAN1"_s, definition, badEInvoiceAddress);
    }

    // Each field's value goes out as it stands. The BIC of a bank account
    // goes into the bank's payment file, whose schema refuses the whole file
    // for one malformed code; a Finnish customer's BIC1 is its e-invoice
    // intermediator, and the English edition's customer BIC1 the bank's of
    // the customer's IBAN beside it. The intermediator goes into the header
    // of every e-invoice sent: a bank's BIC typed wrong was sent as it stood.
    // The biller's account is printed in the IBAN box of every invoice kind's
    // form, and its barcode is made of it; the payer's accounts of the
    // salary and purchase payment files are written as IBANs. A domestic
    // account passed the account check and was printed as it was typed.
    const struct {
        const char16_t* column;
        const char16_t* definition;
        bool (*check)(const QString&);
    } checkedFields[] = {
        {u"BIC1", u"YHTIO.FLD", core::refuseBic},
        {u"BIC1", u"OYHTIO.FLD", core::refuseBic},
        {u"BIC", u"PYHTIO.FLD", core::refuseBic},
        {u"BIC", u"OASIAKK.FLD", core::refuseBic},
        {u"BIC", u"MAKSUTILIT.FLD", core::refuseBic},
        {u"bic", u"Company.fld", core::refuseBic},
        {u"BIC1", u"Customers.fld", core::refuseBic},
        {u"BIC6", u"YHTIO.FLD", core::refuseIntermediator},
        {u"BIC1", u"ASIAKK.FLD", core::refuseIntermediator},
        {u"BIC1", u"JASENET.FLD", core::refuseIntermediator},
        {u"P_tili_1", u"YHTIO.FLD", core::refuseIban},
        {u"Pankkitili", u"PYHTIO.FLD", core::refuseIban},
        {u"Pankkitili", u"MAKSUTILIT.FLD", core::refuseIban},
    };
    for (const auto& f : checkedFields)
        refuse(QString::fromUtf16(f.column), QString::fromUtf16(f.definition), f.check);

    // A reference's fixed parts are digits of the reference, and a billing
    // period a count of months: a letter typed there was stored, and the
    // reference failed only when the invoices were made.
    const struct {
        const char16_t* column;
        const char16_t* definition;
        const char16_t* title;
    } digitFields[] = {
        {u"ViiteAlkuosa", u"YHTIO.FLD", u"Viite alkuun"},
        {u"ViiteLoppuosa", u"YHTIO.FLD", u"Viite loppuun"},
        {u"LaskutusjaksoKk", u"JASENET.FLD", u"Laskutusjakso kk"},
    };
    for (const auto& f : digitFields) {
        const QString title = QString::fromUtf16(f.title);
        refuse(QString::fromUtf16(f.column), QString::fromUtf16(f.definition),
               [title](const QString& text) { return refusedUnlessDigits(text, title); });
    }

    // A customer, biller, tenant or employee without a name is picked from
    // no list and printed on nothing: it is stored only when the user says so.
    // So is an employee without an identity code, by which the imports and
    // the tax cards find him and from which his age and contributions follow
    // (a work-compensation earner without one is stored when the user says
    // so).
    //
    // An invoice with rows is billed to somebody, and a purchase invoice
    // with rows has the sum its payment pays: without it the invoice is
    // never offered for payment. Nor is it whole without its date, from
    // which its delivery date and so its booking follow, and its due date,
    // by which it is listed and paid: each went into the ledger in silence.
    // Its biller, whose account the payment goes to, is asked about with
    // rows or without: a sum typed alone was stored for nobody, and only the
    // payment run found it out.
    constexpr bool ColumnBehaviour::*always = &ColumnBehaviour::required;
    constexpr bool ColumnBehaviour::*withRows = &ColumnBehaviour::requiredWithRows;
    const struct {
        bool ColumnBehaviour::*flag;
        const char16_t* column;
        const char16_t* definition;
    } required[] = {
        {always, u"Nimi", u"ASIAKK.FLD"},           {always, u"NIMI", u"OASIAKK.FLD"},
        {always, u"Nimi", u"VUOKRALAISET.FLD"},     {always, u"Nimi", u"JASENET.FLD"},
        {always, u"Nimi", u"PALKANSAAJAT.FLD"},     {always, u"Sotu", u"PALKANSAAJAT.FLD"},
        {always, u"name", u"Customers.fld"},        {withRows, u"As_nro", u"LASKUT.FLD"},
        {withRows, u"As_nro", u"VUOKRALASKUT.FLD"}, {withRows, u"customer_id", u"INVOICES.FLD"},
        {withRows, u"PAIVAYS", u"OSTOLASK.FLD"},    {always, u"AS_NRO_HAK", u"OSTOLASK.FLD"},
        {withRows, u"ERAPV", u"OSTOLASK.FLD"},      {withRows, u"LASKU_MK", u"OSTOLASK.FLD"},
        // A billing row is its customer's, and a meter's standing row its
        // meter's and of a fee type: a row without them was stored of
        // customer 0, which no invoice run and no deletion found again. (A
        // quantity of 0 is a row's own: a consumption row bills the readings,
        // and a contract row of 0 is named by the run and billed once typed
        // back.)
        {always, u"Asiakasnum", u"LASKUTUSRIVIT.FLD"},
        {always, u"MittariID", u"MITTARIRIVIT.FLD"},
        {always, u"MaksulajiID", u"MITTARIRIVIT.FLD"},
    };
    for (const auto& r : required) {
        const QString column = QString::fromUtf16(r.column);
        ColumnBehaviour b = entryOf(column, QString::fromUtf16(r.definition));
        b.*r.flag = true;
        registerColumnBehaviour(column, b);
    }
}

}  // namespace kx::reg
