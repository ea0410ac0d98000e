#include "invoicing/metered/billing_basis.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "invoicing/contracts/contract_steps.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/meters.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/actions/definition_actions.h"
#include "register/fields/column_behaviours.h"
#include "register/record_keys.h"
#include "register/register_window.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

namespace db = platform::db;
using platform::DataControl;
using platform::Money;
using platform::Value;

const QString kDefinition = u"MITTARIRIVIT.FLD"_s;
// The customers' standing billing rows (contract and membership billing,
// and every kind's Perustiedot › Laskutusrivit): the same row, keyed by its
// customer instead of a meter.
const QString kCustomerRows = u"LASKUTUSRIVIT.FLD"_s;

bool meterRows(reg::RegisterWindow& w) {
    return w.definitionName().compare(kDefinition, Qt::CaseInsensitive) == 0;
}

reg::RegisterWindow& windowOf(QWidget* w) { return *static_cast<reg::RegisterWindow*>(w); }

QLineEdit* boxOf(reg::RegisterWindow& w, const QString& column) {
    for (auto* e : w.findChildren<QLineEdit*>(u"Text1"_s))
        if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0) return e;
    return nullptr;
}

void put(reg::RegisterWindow& w, const QString& column, const QString& text) {
    QLineEdit* box = boxOf(w, column);
    if (!box || box->text() == text) return;
    DataControl::setControlText(box, text);
    DataControl::setDataChanged(box, true);
}

// A value of the new row on screen as the row's own, shown as the register
// shows a stored value and not marked as typed.
void propose(reg::RegisterWindow& w, const QString& column, const Value& value) {
    db::Recordset& rs = w.Data1.recordset();
    rs.setValue(column, value);
    if (QLineEdit* box = boxOf(w, column)) {
        const int f = rs.fieldIndex(column);
        DataControl::setControlText(box,
                                    DataControl::shownText(box, rs.value(f), rs.field(f).type()));
        DataControl::setDataChanged(box, false);
    }
}

Money amountIn(reg::RegisterWindow& w, const QString& column) {
    QLineEdit* box = boxOf(w, column);
    return box ? core::TekstiRahaksi(box->text()) : Money();
}

QString localText(const Money& m, int decimals) {
    QString s = m.toText(decimals);
    return s.replace(u'.', core::userLocale().decimalPoint());
}

// A price as typed: its decimals up to four, at least two.
QString priceText(const Money& m) {
    QString s = m.toText(4);
    while (s.endsWith(u'0') && s.indexOf(u'.') < s.size() - 3) s.chop(1);
    return s.replace(u'.', core::userLocale().decimalPoint());
}

db::Database openCurrent() {
    db::Database database;
    core::AvaaTietokanta(database);
    return database;
}

// The row's amounts from its quantity, unit price and VAT rate, as the
// metered run bills them: a company pricing without VAT adds the VAT to the
// net amount, the others take it out of the amount with VAT.
void computeAmounts(reg::RegisterWindow& w) {
    const RowAmounts a =
        basisAmounts(amountIn(w, u"Maara"_s), amountIn(w, u"Yksikkohinta"_s),
                     amountIn(w, u"Alvprosentti"_s), pricesWithoutVat(w.Data1.database()));
    put(w, u"Al_veroton"_s, localText(a.alVeroton, 2));
    put(w, u"Alv"_s, localText(a.alv, 2));
    put(w, u"Yhteensa"_s, localText(a.yhteensa, 2));
}

bool typedAnew(reg::RegisterWindow& w, int field) {
    return w.text1(field) && w.text1(field)->text() != w.state.KentanAlkuteksti;
}

// A fee-type code typed: the product's name, unit, price and VAT rate fill
// the row, both codes name it, and the amounts follow.
void feeTypeLeft(QWidget* window, int field) {
    reg::RegisterWindow& w = windowOf(window);
    if (!typedAnew(w, field)) return;
    const QString code = w.text1(field)->text().trimmed();
    if (code.isEmpty()) return;
    try {
        db::Database& database = w.Data1.database();
        db::Recordset rs = database.openRecordset(
            u"SELECT Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros FROM Tuotteet "
            "WHERE Tuotekoodi = ?"_s,
            db::RecordsetType::Snapshot, {Value(code)});
        if (rs.eof()) return;
        const QString own = core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText();
        // A meter's row names its fee type twice; a customer's row has no meter.
        if (meterRows(w)) put(w, u"MaksulajiID"_s, own);
        put(w, u"Tuotekoodi"_s, own);
        put(w, u"Nimike"_s, core::KentanArvo(rs, u"Nimike"_s, 10).toText());
        put(w, u"Yksikko"_s, core::KentanArvo(rs, u"Yks"_s, 10).toText());
        const bool net = pricesWithoutVat(database);
        put(w, u"Yksikkohinta"_s,
            priceText(
                core::KentanArvo(rs, net ? u"Yks_hinta_netto"_s : u"Yks_hinta"_s, 7).toMoney()));
        const Money rate = core::KentanArvo(rs, u"Alv_pros"_s, 7).toMoney();
        put(w, u"Alvprosentti"_s, localText(rate, rate == round2(rate) ? 2 : 4));
        rs.close();
        computeAmounts(w);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void amountsLeft(QWidget* window, int) { computeAmounts(windowOf(window)); }

// The meter typed: its customer is the one billed, and the row comes after
// the meter's other rows unless its number is typed. A meter chosen anew
// brings its own customer: the one shown came with the record before it
// (rows of meters 1002 and 1003 were once stored for 1001's customer).
void meterLeft(QWidget* window, int field) {
    reg::RegisterWindow& w = windowOf(window);
    const Value meter(std::int64_t(w.text1(field)->text().trimmed().toLongLong()));
    QLineEdit* customer = boxOf(w, u"Asiakasnum"_s);
    QLineEdit* row = boxOf(w, u"Rivi"_s);
    try {
        db::Database& database = w.Data1.database();
        if (customer && (typedAnew(w, field) || core::TekstiRahaksi(customer->text()) == Money())) {
            db::Recordset rs =
                database.openRecordset(u"SELECT Asiakasnumero FROM Mittarit WHERE MittariID = ?"_s,
                                       db::RecordsetType::Snapshot, {meter});
            if (!rs.eof() && !rs.value(0).isNull()) put(w, u"Asiakasnum"_s, rs.value(0).toText());
        }
        if (row && core::TekstiRahaksi(row->text()) == Money()) {
            QLineEdit* id = boxOf(w, u"ID"_s);
            db::Recordset rs = database.openRecordset(
                u"SELECT Max(Rivi) FROM Laskutusrivit WHERE MittariID = ? AND ID <> ?"_s,
                db::RecordsetType::Snapshot,
                {meter, Value(std::int64_t(id ? id->text().toLongLong() : 0))});
            const qint64 last = rs.eof() ? 0 : core::KentanArvo(rs.value(0), 4).toInt();
            put(w, u"Rivi"_s, QString::number(last + 1));
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

// Refuses a key that names no row of the query, with the message.
bool refusedUnlessFound(const QString& sql, const Value& key, const QString& message) {
    try {
        db::Database database = openCurrent();
        db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, {key});
        if (!rs.eof()) return false;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return true;
    }
    platform::ui::MsgBox(message, platform::ui::style::Exclamation);
    return true;
}

// A meter number that names no meter would bill nobody.
bool noSuchMeter(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const qint64 id = t.toLongLong(&ok);
    return refusedUnlessFound(u"SELECT MittariID FROM Mittarit WHERE MittariID = ?"_s,
                              Value(std::int64_t(ok ? id : -1)),
                              u"Mittaria "_s + t +
                                  u" ei löydy. Valitse mittari luettelosta tai lisää se ensin "
                                  "mittareihin."_s);
}

// A fee type that is no product is never billed by the invoice runs.
bool noSuchFeeType(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    return refusedUnlessFound(u"SELECT Tuotekoodi FROM Tuotteet WHERE Tuotekoodi = ?"_s, Value(t),
                              u"Maksulajia "_s + t +
                                  u" ei löydy tuotteista. Lisää maksulaji ensin tuotteisiin ja "
                                  "merkitse sille maksulajin ryhmä."_s);
}

// "Lisää uusi": a new row of the meter (or, in the customers' rows, of the
// customer) on screen, for the same customer, numbered after its last row
// and quantity 1 as rows added from fee types are. The meters' form lists
// only rows that have a meter, so a bare new row would never be shown, and
// the customers' form once added nothing at all. The row is begun on screen
// only and stored once the user types into it: written at the press, it
// stood in the table as the previous customer's row, to be billed, though
// the user had typed nothing and might give it up.
reg::NewRecordOutcome newBasisRow(reg::RegisterWindow& w) {
    db::Recordset& rs = w.Data1.recordset();
    const bool meters = meterRows(w);
    const QString keyColumn = meters ? u"MittariID"_s : u"Asiakasnum"_s;
    const Value owner = rs.eof() || rs.bof() ? Value() : rs.value(keyColumn);
    if (core::TietokantaTyyppi != 0 || owner.isNull() || owner.toInt() <= 0) {
        w.AddNewRecord();
        return reg::NewRecordOutcome::Added;
    }
    const Value customer = rs.value(u"Asiakasnum"_s);
    qint64 row = 0;
    try {
        // A customer's own rows are those without a meter.
        db::Recordset last = w.Data1.database().openRecordset(
            u"SELECT Max(Rivi) FROM Laskutusrivit WHERE "_s + keyColumn +
                (meters ? u" = ?"_s : u" = ? AND (MittariID IS NULL OR MittariID = 0)"_s),
            db::RecordsetType::Snapshot, {owner});
        row = (last.eof() ? 0 : core::KentanArvo(last.value(0), 4).toInt()) + 1;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return reg::NewRecordOutcome::Abandoned;
    }
    if (!w.beginNewRecord()) return reg::NewRecordOutcome::Abandoned;
    // The proposals are the new row's own values, as its starting values
    // are: a meter typed over and refused goes back to the row's meter.
    propose(w, keyColumn, owner);
    if (meters) propose(w, u"Asiakasnum"_s, customer);
    propose(w, u"Rivi"_s, Value(std::int64_t(row)));
    if (!meters) {
        propose(w, u"Maara"_s, Value(std::int64_t(1)));
        for (const QString& column :
             {u"Yksikkohinta"_s, u"Alvprosentti"_s, u"Al_veroton"_s, u"Alv"_s, u"Yhteensa"_s})
            propose(w, column, Value(std::int64_t(0)));
    }
    return reg::NewRecordOutcome::Begun;
}

void behaviour(const QString& column, void (*exit)(QWidget*, int),
               bool (*refuses)(const QString&) = nullptr, const QString& definition = kDefinition) {
    // What the register gives the column (that a billing row must have it)
    // stays beside the exit and the refusal of the kind.
    reg::ColumnBehaviour b;
    if (const reg::ColumnBehaviour* old = reg::columnBehaviour(column, definition);
        old && old->definition.compare(definition, Qt::CaseInsensitive) == 0)
        b = *old;
    b.definition = definition;
    b.fieldExit = exit;
    if (refuses) b.refuses = refuses;
    reg::registerColumnBehaviour(column, b);
}

}  // namespace

void registerBillingBasisForm() {
    reg::DefinitionActions actions;
    actions.newRecord = newBasisRow;
    // A meter's three totals are the sums of its billing rows: the meter
    // list and the generation window show them, so they follow each row as
    // it is stored or deleted, not only a price change or an estimate
    // review. A meter whose last row went, deleted or moved to another
    // meter, is left with totals of zero.
    actions.afterWrite << [](reg::RegisterWindow& w) {
        try {
            refreshMeterTotals(w.Data1.database(), RowlessMeters::Zeroed);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
    };
    actions.afterDelete << [](db::Database& database, const reg::StoredRecord&) {
        refreshMeterTotals(database, RowlessMeters::Zeroed);
    };
    reg::addDefinitionActions(kDefinition, std::move(actions));
    behaviour(u"MittariID"_s, meterLeft, noSuchMeter);
    behaviour(u"MaksulajiID"_s, feeTypeLeft, noSuchFeeType);
    behaviour(u"Tuotekoodi"_s, feeTypeLeft);
    for (const QString& column : {u"Maara"_s, u"Yksikkohinta"_s, u"Alvprosentti"_s})
        behaviour(column, amountsLeft);

    // The customers' rows: the quantity and price typed, the amounts by the
    // company's way of pricing, a new row for the customer on screen.
    reg::DefinitionActions customers;
    customers.newRecord = newBasisRow;
    reg::addDefinitionActions(kCustomerRows, std::move(customers));
    behaviour(u"Tuotekoodi"_s, feeTypeLeft, noSuchFeeType, kCustomerRows);
    for (const QString& column : {u"Maara"_s, u"Yksikkohinta"_s, u"Alvprosentti"_s})
        behaviour(column, amountsLeft, nullptr, kCustomerRows);
}

}  // namespace kx::invoicing::metered
