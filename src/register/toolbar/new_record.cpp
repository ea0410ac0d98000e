// "uusi": the record on screen written after its check, then the next free
// key added (or the definition's own new record; in a register without rows
// the new record is shown under the key and written once typed into), the
// window unlocked and emptied of display values; and the sales invoices' new
// invoice with its copy options.

#include "register/register_window.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/server_sql.h"
#include "core/translation.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/field_layout.h"
#include "register/fields/field_wiring.h"
#include "register/popup_choice.h"
#include "register/record_keys.h"
#include "runtime/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
namespace style = platform::ui::style;

namespace {

QString tagWord(const QString& tag, QChar separator) {
    return tag.section(separator, 0, 0).trimmed().toUpper();
}

// A value the new invoice gets is a change of its field, saved as typed.
void set(QWidget* w, const QString& text) {
    if (!w) return;
    DataControl::setControlText(w, text);
    DataControl::setDataChanged(w, true);
}

}  // namespace

void RegisterWindow::newCommand() {
    // The web service adds no record: its button is disabled, and a press
    // by code leaves the record on screen as it is.
    if (web()) return;
    db::Recordset& rs = Data1.recordset();
    if (!rs.isOpen()) return;
    // The record "uusi" added and nobody typed into is the new record still:
    // another press adds no second empty one behind it.
    if (addedRecordUntouched() || newRecordUntouched()) {
        closingStepsOfNew();
        return;
    }
    auto* g = grid1();
    if (g) g->setRedraw(false);
    auto redraw = qScopeGuard([this] {
        if (auto* rows = grid1()) rows->setRedraw(true);
    });
    // An empty table: the record on screen becomes its first record, under
    // the key typed for it or the first key, and the new record follows it.
    QLineEdit* key = text1(0);
    if (rs.recordCount() < 1) {
        // A first record the user has not typed into yet is already the new
        // record: storing it would leave an empty row behind.
        if (rs.editMode() == db::EditMode::Adding &&
            (newRecordUntouched() || (!Data1.anyChanged() && !(g && g->isChanged())))) {
            redraw.dismiss();
            closingStepsOfNew();
            return;
        }
        const bool wasAdding = rs.editMode() == db::EditMode::Adding;
        if (!wasAdding && !Data1.addNew()) return;
        const bool keyField =
            key && runtime::tagOf(key).contains(u"KeyField"_s, Qt::CaseInsensitive);
        if (keyField && key->text().trimmed().isEmpty()) {
            key->setText(nextKeyForNewRecord());
            DataControl::setDataChanged(key, true);
        }
        // A table with no record at all: the record just begun is the new
        // one; it is written once the user types into it, not before.
        if (!wasAdding) {
            rememberUntouchedNewRecord();
            redraw.dismiss();
            closingStepsOfNew();
            return;
        }
    }
    // The record on screen is checked before it is written, with its rows,
    // so a value its check refuses is never stored past the check.
    if (Data1.anyChanged() || rs.editMode() == db::EditMode::Adding || (g && g->isChanged()) ||
        (g && g->isEditing())) {
        if (!checkBeforeCommand()) return;
    }
    // A pending write that fails has been told about; the edits stay on
    // screen and nothing is added over them.
    if (rs.editMode() == db::EditMode::Adding && !writeRecord()) return;
    if (!twin_ && Data1.anyChanged() && !writeRecord()) return;
    bool begun = false;
    if (rs.editMode() != db::EditMode::Adding && !rs.eof()) {
        const DefinitionActions& entry = definitionActions(definitionName());
        if (entry.newRecord) {
            const NewRecordOutcome outcome = entry.newRecord(*this);
            if (outcome == NewRecordOutcome::Abandoned) return;
            begun = outcome == NewRecordOutcome::Begun;
        } else if (core::TietokantaTyyppi == 0 && !model.rowGrid.used) {
            // A register's record is written only once typed into: a blank
            // customer or product in the table would meanwhile be billed and
            // listed as any other. A record with rows is stored at once, as
            // its rows and payments need it stored.
            begun = beginNewRecord();
        } else {
            AddNewRecord();
        }
        if (!begun) {
            refillListRows();
            rememberAddedRecord();
        }
    }
    redraw.dismiss();
    closingStepsOfNew();
    if (begun) rememberUntouchedNewRecord();
}

QString RegisterWindow::nextKeyForNewRecord() {
    // The first record of an empty list takes its table's next free key: a
    // list showing part of its table (the meters' billing bases leave out
    // the customers' own rows) is empty beside rows keyed from 1001 on, and
    // its first record under 1001 was refused as a duplicate key.
    QLineEdit* keyBox = text1(0);
    if (!keyBox || web()) return u"1001"_s;
    try {
        const QString main =
            core::TietokantaTyyppi == 1 ? label(u"lblMainSelect"_s)->text() : Data1.recordSource();
        const QString key =
            nextKeyCandidate(Data1.database(), core::selectTable(main, false),
                             keyBox->property("dataField").toString(), keyFieldType(), QString());
        if (!key.isEmpty()) return key;
    } catch (const platform::Error&) {
        // The table cannot be read: the first key, as an empty table has.
    }
    return u"1001"_s;
}

bool RegisterWindow::beginNewRecord() {
    QLineEdit* keyBox = text1(0);
    if (!keyBox) return false;
    const QString keyColumn = keyBox->property("dataField").toString();
    QString lastKey;
    QString key;
    try {
        db::Recordset clone = Data1.cloneRecordset();
        if (clone.recordCount() > 0) {
            clone.moveLast();
            lastKey = clone.value(keyColumn).toText();
        }
        key = nextKeyCandidate(Data1.database(), core::selectTable(Data1.recordSource(), false),
                               keyColumn, keyFieldType(), lastKey);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    if (key.isEmpty() || !Data1.addNew()) return false;
    showStartingValues();
    keyBox->setText(key);
    DataControl::setDataChanged(keyBox, true);
    proposedKey_ = key;
    return true;
}

void RegisterWindow::closingStepsOfNew() {
    ForminLukitus(u"vapauta"_s);
    label(u"lblLukitus"_s)->setText(u"Lukitus vapautettu"_s);
    button(u"lukitse"_s)->setChecked(false);
    Viivakoodi->clear();
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        const QString tag = runtime::tagOf(w);
        if (tag.isEmpty()) continue;
        if (tagWord(tag, u' ') == u"CR" || tagWord(tag, u',') == u"R")
            DataControl::setControlText(w, QString());
    }
    if (QLineEdit* key = text1(0); key && key->isVisible() && key->isEnabled()) {
        if (!greyField(key))
            key->setFocus();
        else if (QLineEdit* second = text1(1); second && second->isVisible() && second->isEnabled())
            second->setFocus();
    }
    if (auto* g = grid1()) g->setRedraw(true);
}

NewRecordOutcome RegisterWindow::newInvoice(InvoiceVariant variant) {
    const bool english = variant == InvoiceVariant::English;
    const QString title = newInvoiceTitle(variant);
    QStringList captions = newInvoiceCaptions(variant);
    if (english)
        for (QString& c : captions) c = core::TranslText(c);
    const int option = popupChoice(this, captions);
    if (option < 0) return NewRecordOutcome::Abandoned;

    platform::grid::SpreadGrid* g = grid1();
    const int rows = g ? g->lastDataRow() : 0;
    if (rows == 0) {
        const int buttons = style::YesNo | style::Information | style::DefaultButton2;
        const int answer = english ? core::TranslMsgBox(noRowsQuestion(variant), buttons, title)
                                   : platform::ui::MsgBox(noRowsQuestion(variant), buttons, title);
        if (answer != platform::ui::answer::Yes) return NewRecordOutcome::Abandoned;
    }

    // The invoice on screen: its fields by the columns they are bound to,
    // the last one of a column counting.
    const InvoiceFields f = invoiceFields(variant);
    InvoiceOnScreen old;
    for (int i = 0;; ++i) {
        QLineEdit* box = text1(i);
        if (!box) break;
        if (box == f.date) {
            old.invoiceDate = box->text();
            if (!core::parseDateText(box->text().trimmed()).isValid()) {
                const QString message = badInvoiceDateMessage(variant);
                if (english)
                    core::TranslMsgBox(message, style::Information, title);
                else
                    platform::ui::MsgBox(message, style::Information, title);
                return NewRecordOutcome::Abandoned;
            }
        }
    }
    if (f.customer) old.customer = f.customer->text();
    if (f.interestBox) old.interest = f.interestBox->text();
    const auto listText = [](QComboBox* list) {
        return list ? DataControl::controlText(list) : QString();
    };
    old.term = listText(f.term);
    if (f.interestList) old.interest = listText(f.interestList);
    old.method = listText(f.method);
    old.seller = listText(f.seller);
    old.currency = listText(f.currency);
    // The rows as cell texts, every column up to the grid's last.
    QVector<QStringList> rowTexts;
    const int lastColumn = g ? g->columnCount() : 0;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 1; c <= lastColumn; ++c) cells << g->text(c, r);
        rowTexts << cells;
    }

    const QString oldKey = text1(0) ? text1(0)->text() : QString();
    AddNewRecord();
    if (!text1(0) || text1(0)->text() == oldKey) return NewRecordOutcome::Abandoned;

    const QString term = variant == InvoiceVariant::Finnish && !twin_
                             ? HaeLaskunMaksuehto(Data1.database(), old.term, old.customer)
                             : old.term;
    const NewInvoiceValues v =
        newInvoiceValues(variant, option, old, term, registerToday(), core::GetShortDateFormat());
    writeInvoiceTerms(f, v);
    if (v.method) set(f.method, *v.method);
    if (v.seller) set(f.seller, *v.seller);
    if (v.currency) set(f.currency, *v.currency);
    if (v.customer && f.customer) {
        set(f.customer, *v.customer);
        state.RelaatioAvainMuuttui = true;
        HaeRelaatioTiedot();
        state.RelaatioAvainMuuttui = false;
    }
    giveCompanyInterest(*this);
    if (v.copyRows && g && !rowTexts.isEmpty()) {
        if (g->rowCount() < rowTexts.size()) g->setRowCount(static_cast<int>(rowTexts.size()));
        for (int r = 1; r <= rowTexts.size(); ++r)
            for (int c = 1; c <= lastColumn; ++c) g->setText(c, r, rowTexts[r - 1].value(c - 1));
        g->setChanged(true);
    }
    const QString message = newInvoiceMessage(variant, option, text1(0)->text());
    if (!message.isEmpty()) {
        if (english)
            core::TranslMsgBox(message, style::Information, title);
        else
            platform::ui::MsgBox(message, style::Information, title);
    }
    return NewRecordOutcome::Added;
}

RegisterWindow::InvoiceFields RegisterWindow::invoiceFields(InvoiceVariant variant) {
    const InvoiceColumns& columns = invoiceColumns(variant);
    InvoiceFields f;
    for (int i = 0;; ++i) {
        QLineEdit* box = text1(i);
        if (!box) break;
        const QString column = box->property("dataField").toString().toUpper();
        if (column == columns.invoiceDate)
            f.date = box;
        else if (column == columns.customer)
            f.customer = box;
        else if (column == columns.dueDate)
            f.due = box;
        else if (column == columns.deliveryDate)
            f.delivery = box;
        else if (column == columns.interest)
            f.interestBox = box;
    }
    for (int i = 0;; ++i) {
        auto* list = qobject_cast<QComboBox*>(runtime::controlElement(this, u"Combo1"_s, i));
        if (!list) break;
        const QString column = list->property("dataField").toString().toUpper();
        if (column == columns.term)
            f.term = list;
        else if (column == columns.interest)
            f.interestList = list;
        else if (column == columns.method)
            f.method = list;
        else if (column == columns.seller)
            f.seller = list;
        else if (!columns.currency.isEmpty() && column == columns.currency)
            f.currency = list;
    }
    return f;
}

void RegisterWindow::writeInvoiceTerms(const InvoiceFields& f, const NewInvoiceValues& v) {
    if (f.date) {
        set(f.date, v.invoiceDate);
        if (FieldHost* host = fieldHostOf(*this))
            Text1_Validate(*host, f.date->property(runtime::IndexProperty).toInt());
    }
    set(f.due, v.dueDate);
    set(f.delivery, v.deliveryDate);
    set(f.term, v.term);
    set(f.interestList, v.interest);
    set(f.interestBox, v.interest);
}

void RegisterWindow::giveFirstInvoiceTerms(InvoiceVariant variant) {
    // The first invoice of a new company is dated and given its terms as
    // "uusi" dates and terms every later one: today, the company's payment
    // term and its due date, the company's penalty interest.
    const InvoiceFields f = invoiceFields(variant);
    if (!f.date || !f.date->text().trimmed().isEmpty()) return;
    const QString term = variant == InvoiceVariant::Finnish && !twin_
                             ? HaeLaskunMaksuehto(Data1.database(), QString(), QString())
                             : core::HaeYhtionLaskuehdot().maksuehto;
    const NewInvoiceValues v = newInvoiceValues(variant, 0, InvoiceOnScreen{}, term,
                                                registerToday(), core::GetShortDateFormat());
    writeInvoiceTerms(f, v);
    giveCompanyInterest(*this);
}

}  // namespace kx::reg
