#include "register/actions/purchase_invoice.h"

#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "register/fields/field_controls.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/field_wiring.h"
#include "register/register_window.h"
#include "register/rows/row_grid.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Value;

void keepBillerOnInvoice(RegisterWindow& w) {
    db::Recordset& rs = w.Data1.recordset();
    if (!rs.isOpen()) return;
    const bool adding = rs.editMode() == db::EditMode::Adding;
    // Browsing writes nothing: only a record the user adds or changes.
    if (!adding && !w.Data1.anyChanged()) return;
    const int nameField = rs.fieldIndex(u"NIMI"_s);
    const int accountField = rs.fieldIndex(u"PANKKITILI"_s);
    if (nameField < 0 && accountField < 0) return;
    QLineEdit* biller = nullptr;
    for (int i = 0; QLineEdit* box = w.text1(i); ++i)
        if (detail::boundColumn(box).compare(u"AS_NRO_HAK"_s, Qt::CaseInsensitive) == 0)
            biller = box;
    if (!biller) return;

    Value name, account;
    bool isNumber = false;
    const qlonglong number = biller->text().trimmed().toLongLong(&isNumber);
    if (isNumber) {
        db::Recordset found = w.Data1.database().openRecordset(
            u"SELECT NIMI, PANKKITILI FROM OASIAKK WHERE HAKUNRO = ?"_s,
            db::RecordsetType::Snapshot, {Value(std::int64_t(number))});
        if (!found.eof()) {
            name = found.value(0);
            account = found.value(1);
        }
    }
    const auto differs = [&](int field, const Value& v) {
        if (field < 0) return false;
        if (adding) return true;
        const Value stored = rs.value(field);
        if (stored.isNull() || v.isNull()) return stored.isNull() != v.isNull();
        return stored.toText() != v.toText();
    };
    const bool nameChanges = differs(nameField, name);
    const bool accountChanges = differs(accountField, account);
    if (!nameChanges && !accountChanges) return;
    if (rs.editMode() == db::EditMode::None) rs.edit();
    if (nameChanges) rs.setValue(nameField, name);
    if (accountChanges) rs.setValue(accountField, account);
}

namespace {

// The rows of a paid invoice are what its payment was booked against: a
// change of them (an account, a sum the booking follows) is asked first,
// as a change of the amount is. "Ei" gives the stored rows back.
bool askPaidRowsChange(RegisterWindow& w, const QString& paid) {
    platform::grid::SpreadGrid* g = w.grid1();
    if (!g || !g->isVisibleTo(&w) || !g->isChanged()) return true;
    db::Recordset& rs = w.Data1.recordset();
    const int bookedField = rs.fieldIndex(u"KIRJAUS_MK"_s);
    QLineEdit* booked = nullptr;
    for (int i = 0; QLineEdit* field = w.text1(i); ++i)
        if (detail::boundColumn(field).compare(u"KIRJAUS_MK"_s, Qt::CaseInsensitive) == 0)
            booked = field;
    const QLocale locale = core::userLocale();
    const auto sum = [&](platform::Money m) { return m.format(locale, 2, true); };
    const platform::Money before = bookedField < 0 || rs.value(bookedField).isNull()
                                       ? platform::Money()
                                       : rs.value(bookedField).toMoney();
    const platform::Money after = booked ? core::TekstiRahaksi(booked->text()) : before;
    if (platform::ui::MsgBox(u"Laskulle on jo kirjattu maksuja "_s + paid +
                                 u". Laskun rivit muuttuvat, kirjattu "_s + sum(before) +
                                 u" -> "_s + sum(after) + u".\n\nMuutetaanko laskun rivit?"_s,
                             platform::ui::style::YesNo | platform::ui::style::Exclamation |
                                 platform::ui::style::DefaultButton2,
                             u"Maksettu lasku"_s) == platform::ui::answer::Yes)
        return true;
    // The stored rows back, and the header sums that follow from them.
    w.LueRivitiedot();
    for (int c = 1; c <= g->columnCount(); ++c) Grid1_Change(w, c, 1);
    g->setFocus();
    return false;
}

}  // namespace

bool askPaidAmountChange(RegisterWindow& w) {
    db::Recordset& rs = w.Data1.recordset();
    if (!rs.isOpen() || rs.editMode() == db::EditMode::Adding || rs.eof() || rs.bof()) return true;
    const int amountField = rs.fieldIndex(u"LASKU_MK"_s);
    const int paidField = rs.fieldIndex(u"MAKSUT_MK"_s);
    if (amountField < 0 || paidField < 0 || rs.value(paidField).isNull()) return true;
    const platform::Money paid = rs.value(paidField).toMoney();
    if (paid.isZero()) return true;
    int box = -1;
    for (int i = 0; QLineEdit* field = w.text1(i); ++i)
        if (detail::boundColumn(field).compare(u"LASKU_MK"_s, Qt::CaseInsensitive) == 0) box = i;
    if (box < 0) return true;
    const platform::Money stored =
        rs.value(amountField).isNull() ? platform::Money() : rs.value(amountField).toMoney();
    const platform::Money typed = core::TekstiRahaksi(w.text1(box)->text());
    const QLocale locale = core::userLocale();
    const auto sum = [&](platform::Money m) { return m.format(locale, 2, true); };
    if (typed == stored) return askPaidRowsChange(w, sum(paid));
    if (platform::ui::MsgBox(
            u"Laskulle on jo kirjattu maksuja "_s + sum(paid) + u". Laskun summa muuttuu "_s +
                sum(stored) + u" -> "_s + sum(typed) + u", jolloin maksamatta jää "_s +
                sum(typed - paid) +
                u" ja seuraava maksuajo maksaa sen.\n\nMuutetaanko laskun summa?"_s,
            platform::ui::style::YesNo | platform::ui::style::Exclamation |
                platform::ui::style::DefaultButton2,
            u"Maksettu lasku"_s) == platform::ui::answer::Yes)
        return true;
    // The stored amount back, and the unpaid amount that follows from it.
    QLineEdit* amount = w.text1(box);
    platform::DataControl::setControlText(amount, stored.format(locale, 2, false));
    platform::DataControl::setDataChanged(amount, true);
    // The one row the typed amount wrote goes back with it, and so do the
    // header sums of the rows: kept, they would book the refused amount and
    // leave a difference against the restored one.
    if (platform::grid::SpreadGrid* g = w.grid1();
        g && g->isChanged() && g->property(kRowFromAmountProperty).toBool()) {
        w.LueRivitiedot();
        for (int c = 1; c <= g->columnCount(); ++c) Grid1_Change(w, c, 1);
    }
    if (FieldHost* host = fieldHostOf(w)) {
        if (host->evaluate) host->evaluate(box);
    }
    platform::DataControl::setDataChanged(amount, false);
    amount->setFocus();
    return false;
}

}  // namespace kx::reg
