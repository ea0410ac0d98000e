/*
 * Turns Qt events on a window's drop-downs into handler calls that keep fields bound to one column
 * in step, maintain the code lists and store the key of a chosen related row. The event filter
 * owns the host, whose callbacks tell what has changed, mark it, recalculate and check. Choosing
 * an item or leaving a code list ends in Combo1_Click, which acts only on a list marked as changed
 * and finishes with the behaviour registered for the column. On invoices those behaviours carry a
 * customer's currency into the currency list, then its rate into the rate field and its code into
 * the amount's label.
 */
#include "register/fields/list_field_events.h"

#include "core/company.h"
#include "core/text.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/fields/code_lists.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_controls.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/field_keys.h"
#include "register/register_window.h"
#include "runtime/controls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kx::reg {

namespace {

// Null also when the control found is not a combo box, so callers test the result; watchFields
// uses the null to end its scan.
QComboBox* combo(const ListFieldHost& host, const QString& name, int index) {
    return qobject_cast<QComboBox*>(runtime::controlElement(host.window, name, index));
}

void refill(ListFieldHost& host, QComboBox* list, int index, const QStringList& items) {
    // Read before clear(), which empties the shown text as well as the items.
    const QString previous = list->currentText();
    list->clear();
    list->addItems(items);
    const int selected = refillSelection(items, previous);
    list->setCurrentIndex(selected);
    // Affects editable lists only. A negative selection skips it, since there is no item to show.
    if (selected >= 0) list->setEditText(items[selected]);
    // The mark must precede Combo1_Click, which ignores an unmarked list. If "B" was shown and is
    // still "B" after the refill, no mark is added; if it became "A", the bound fields and
    // calculations have to follow.
    if (list->currentText() != previous && host.setChanged) host.setChanged(list, true);
    Combo1_Click(host, index);
}

}  // namespace

void Combo1_Click(ListFieldHost& host, int index) {
    QComboBox* list = combo(host, QStringLiteral("Combo1"), index);
    // Without an isChanged callback nothing counts as changed. The mark is not cleared here, so a
    // choice handled at once can be handled again when the field is left.
    if (!list || !host.isChanged || !host.isChanged(list)) return;
    const QString column = detail::boundColumn(list);
    for (QWidget* control : host.window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control)) continue;
        // The edit inside an editable drop-down is a child widget too; the drop-down itself stands
        // for it, so it is not handled twice.
        if (control->parentWidget() && qobject_cast<QComboBox*>(control->parentWidget())) continue;
        // The empty-column test keeps an unbound list from matching every other unbound control in
        // the window.
        if (detail::boundColumn(control).compare(column, Qt::CaseInsensitive) != 0 || column.isEmpty()) continue;
        detail::setControlText(control, core::SiistiTeksti(detail::controlText(control)));
        if (host.setChanged) host.setChanged(control, true);
        if (host.evaluate) host.evaluate(control);
    }
    // Runs last, so the behaviour sees the tidied texts. It gets the list's own index, not that of
    // another field bound to the column.
    if (const ColumnBehaviour* b = columnBehaviour(column, host.definitionName); b && b->afterChoice)
        b->afterChoice(host.window, index);
}

bool Combo1_KeyDown(ListFieldHost& host, int index, int keyCode, int shift) {
    if (keyCode != keys::Enter || shift != keys::ControlMask) return false;
    QComboBox* list = combo(host, QStringLiteral("Combo1"), index);
    if (!list) return false;
    // The list's name is the tag without its first two characters. A dot in the name means a list
    // kept in a file; otherwise the list is kept in the database.
    const QString name = runtime::tagOf(list).mid(2);
    QWidget* window = host.window;
    const TextEditor editor = host.editor ? host.editor : TextEditor([window](const EditorRequest& r) {
        return runTextEditor(window, r);
    });
    std::optional<QStringList> items;
    try {
        if (name.contains(u'.')) {
            items = maintainListFile(name, host.workFolder, host.definitionFolder, editor);
        } else if (host.database) {
            platform::db::Database db = host.database();
            items = maintainCodeList(db, name, editor);
        }
    } catch (const platform::Error& e) {
        // The list and the field stay as they were.
        platform::ui::MsgBox(e.text(), platform::ui::style::Exclamation);
        return true;
    }
    // No items leaves the drop-down untouched, yet the key still counts as used, as it does after
    // an error.
    if (items) refill(host, list, index, *items);
    return true;
}

void Combo2_Click(ListFieldHost& host, int index) {
    QComboBox* list = combo(host, QStringLiteral("Combo2"), index);
    if (!list || core::EnsimmainenSana(runtime::tagOf(list)).toUpper() != u"CR") return;
    // With no row chosen the item data is invalid and would read as 0, overwriting the stored key.
    if (list->currentIndex() < 0) return;
    auto* key = host.window->findChild<QLineEdit*>(QStringLiteral("CRLabel"));
    if (!key) return;
    key->setText(QString::number(list->currentData().toLongLong()));
    // The mark goes on the key field, which holds the value to store, not on the drop-down showing
    // its text.
    if (host.setChanged) host.setChanged(key, true);
}

ListFieldEventFilter::ListFieldEventFilter(ListFieldHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {}

// Call once, after the controls exist: a second call would connect the click handlers again and
// run them twice per choice. Indexes must run from 0 without a gap, because the first missing one
// ends the scan.
void ListFieldEventFilter::watchFields() {
    for (const QString& name : {QStringLiteral("Combo1"), QStringLiteral("Combo2")}) {
        for (int i = 0;; ++i) {
            QComboBox* list = combo(host_, name, i);
            if (!list) break;
            list->installEventFilter(this);
            // The inner edit is an object of its own, so it needs the filter too; eventFilter maps
            // it back to its drop-down.
            if (list->lineEdit()) list->lineEdit()->installEventFilter(this);
            if (name == u"Combo1")
                connect(list, &QComboBox::activated, this, [this, i] { Combo1_Click(host_, i); });
            else
                connect(list, &QComboBox::activated, this, [this, i] { Combo2_Click(host_, i); });
        }
    }
}

bool Combo1_Validate(ListFieldHost& host, int index) {
    if (!host.checkField) return true;
    // Any value but 0 left by the check keeps the focus in the field.
    short cancel = 0;
    host.checkField(index, cancel);
    return cancel == 0;
}

// Returning true swallows the event; false lets Qt handle it as usual, which the focus cases rely
// on.
bool ListFieldEventFilter::eventFilter(QObject* watched, QEvent* event) {
    QObject* control = watched;
    if (qobject_cast<QLineEdit*>(watched) && qobject_cast<QComboBox*>(watched->parent()))
        control = watched->parent();
    const bool codeList = control->objectName() == u"Combo1";
    if (!codeList && control->objectName() != u"Combo2") return false;
    // A drop-down being destroyed is no longer one.
    auto* list = qobject_cast<QComboBox*>(control);
    if (!list) return false;
    const int index = control->property(runtime::IndexProperty).toInt();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (codeList && enter && key->modifiers() == Qt::ControlModifier)
            return Combo1_KeyDown(host_, index, keys::Enter, keys::ControlMask);
        // A selection list is only chosen from, never typed into.
        if (!codeList && !key->text().isEmpty() && key->text()[0].isPrint() &&
            core::EnsimmainenSana(runtime::tagOf(control)).toUpper() == u"CR")
            return true;
        // Arrow keys carry no text and Tab's is not printable, so both still work in a selection
        // list.
        return false;
    }
    case QEvent::FocusIn:
        if (codeList && watched == control)
            if (auto* hint = host_.window->findChild<QLabel*>(QStringLiteral("lblComboToolTip")))
                list->setToolTip(hint->text());
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field, so neither
        // starts the check.
        if (!codeList || watched != control || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (list->hasFocus()) return false;  // the focus moved inside the drop-down
        if (!Combo1_Validate(host_, index)) {
            list->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Comes after the check, which may itself alter the text, so that the other bound fields
        // are handled with the accepted entry.
        Combo1_Click(host_, index);
        list->setToolTip(QString());
        return false;
    }
    default:
        return false;
    }
}

namespace {

QLineEdit* text1Of(QWidget* window, int index) {
    return qobject_cast<QLineEdit*>(runtime::controlElement(window, QStringLiteral("Text1"), index));
}

// The label carries two numbers: its tag is the index of the currency's Combo1, its text the
// position of the amount field.
QComboBox* currencyList(QWidget* window) {
    auto* position = window->findChild<QLabel*>(QStringLiteral("lblCurrencyFieldNo"));
    if (!position) return nullptr;
    return qobject_cast<QComboBox*>(
        runtime::controlElement(window, QStringLiteral("Combo1"), runtime::tagOf(position).toInt()));
}

}  // namespace

void NaytaValuuttatunnukset(QWidget* window) {
    auto* position = window->findChild<QLabel*>(QStringLiteral("lblCurrencyFieldNo"));
    // A missing label or a text that is no number gives 0, which ends the work below. With 12, the
    // rate is in Text1(11) and the label is Label1(12).
    const int valueField = position ? position->text().toInt() : 0;
    QComboBox* list = currencyList(window);
    if (valueField <= 0 || !list) return;
    const QString code = list->currentText();
    // Only an empty or zero rate is filled, so a rate already typed survives a redisplay.
    if (QLineEdit* rate = text1Of(window, valueField - 1);
        rate && core::TekstiRahaksi(rate->text()).isZero())
        rate->setText(exchangeRateText(core::HaeValuuttakurssi(code)));
    auto* label = qobject_cast<QLabel*>(runtime::controlElement(window, QStringLiteral("Label1"), valueField));
    if (!label) return;
    const QString shown = code.isEmpty() ? core::HaeValuuttakoodi() : code;
    // Built from the tag, not the shown caption, so repeated calls do not pile up codes: tag
    // "Total" gives "Total USD", later "Total EUR".
    label->setText(core::SiistiTeksti(runtime::tagOf(label) + u' ' + shown));
}

namespace {

// The exchange-rate field comes just before the field of currency_value,
// whose position the window keeps in lblCurrencyFieldNo. The code now in the
// list brings its rate from the exchange rates, written with the record as a
// typed one is.
void takeStoredRate(QWidget* window, const QString& code) {
    auto* position = window->findChild<QLabel*>(QStringLiteral("lblCurrencyFieldNo"));
    if (!position) return;
    const int rateField = position->text().toInt() - 1;
    auto* rate = qobject_cast<QLineEdit*>(runtime::controlElement(window, QStringLiteral("Text1"), rateField));
    if (rateField < 0 || !rate) return;
    const std::optional<QString> text = exchangeRateChange(core::HaeValuuttakurssi(code), rate->text());
    // No value means the rate stands, and the label is not refreshed here either; customerChosen
    // therefore refreshes it itself.
    if (!text) return;
    rate->setText(*text);
    NaytaValuuttatunnukset(window);
    FieldEventFilter* fields = window->findChild<FieldEventFilter*>();
    if (!fields) return;
    if (fields->host().setChanged) fields->host().setChanged(rateField, true);
    // setText does not pass through the leaving of a field, so the rate is marked and validated by
    // hand as a typed one would be.
    Text1_Validate(fields->host(), rateField);
}

void currencyChosen(QWidget* window, int index) {
    auto* list = qobject_cast<QComboBox*>(runtime::controlElement(window, QStringLiteral("Combo1"), index));
    if (list) takeStoredRate(window, list->currentText());
}

// A customer chosen on an invoice brings the customer's currency with its
// stored rate, and the company's penalty interest when the invoice has none.
// The rate the new invoice showed before the customer was known is the
// company currency's: keeping it billed a dollar customer at 1.000000.
void customerChosen(QWidget* window, int) {
    // Done before the returns below, so the interest does not depend on the window having a
    // currency list.
    if (auto* w = dynamic_cast<RegisterWindow*>(window)) giveCompanyInterest(*w);
    FieldEventFilter* fields = window->findChild<FieldEventFilter*>();
    QComboBox* list = currencyList(window);
    if (!fields || !list || !fields->host().relatedValue) return;
    platform::Value own = fields->host().relatedValue(1, QStringLiteral("currency_code"));
    // A customer without a currency of its own is billed in the company's,
    // which the form then shows beside the total; the invoice stores it, so
    // that what is shown is what is saved and printed.
    if (own.isNull() || own.toText().trimmed().isEmpty()) own = platform::Value(core::HaeValuuttakoodi());
    const auto code = customerCurrencyChange(own, list->currentText());
    // No code means the list keeps its currency, and the rate beside it is left alone.
    if (!code) return;
    list->setEditText(*code);
    // A code put in by the program is written with the record as a chosen one is.
    platform::DataControl::setDataChanged(list, true);
    // Text set by the program does not emit activated, so currencyChosen will not run and the rate
    // is fetched directly.
    takeStoredRate(window, *code);
    NaytaValuuttatunnukset(window);
}

}  // namespace

// Combo1_Click looks these entries up by column and definition name together, so both must match
// what the window reports.
void registerRegisterColumnBehaviours() {
    ColumnBehaviour currency;
    currency.definition = QStringLiteral("INVOICES.FLD");
    currency.afterChoice = currencyChosen;
    registerColumnBehaviour(QStringLiteral("currency_code"), currency);
    ColumnBehaviour customer;
    customer.definition = QStringLiteral("INVOICES.FLD");
    customer.afterChoice = customerChosen;
    // Leaving a changed customer number brings the currency as well, in the
    // modal window too.
    customer.fieldExit = customerChosen;
    customer.modalToo = true;
    registerColumnBehaviour(QStringLiteral("customer_id"), customer);
}

}  // namespace kx::reg
