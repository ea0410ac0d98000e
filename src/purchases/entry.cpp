#include "purchases/entry.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <algorithm>


namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::Money;
using platform::Value;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

const QString kTitle = u"Maksujen kirjaus"_s;

void tell(const QString& text) { ui::MsgBox(text, ui::style::Information, kTitle); }

QString twoDecimals(Money amount) { return amount.format(core::userLocale(), 2, false); }

QString dayText(const QDate& date) { return date.toString(u"dd.MM.yyyy"_s); }

// A whole number typed into a cell, or nullopt.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> oneNumber(platform::db::Database& db, const QString& sql,
                                const QList<Value>& values = {}) {
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, values);
    if (rs.eof() || rs.value(0).isNull()) return std::nullopt;
    return rs.value(0).toInt();
}

}  // namespace

LastPayment lastStoredPayment(platform::db::Database& db) {
    LastPayment last;
    Recordset rs = db.openRecordset(
        u"SELECT TOSITE, MAKSUPV, PANKKI FROM OMAKSUT ORDER BY TOSITE, ID"_s,
        RecordsetType::Snapshot);
    if (rs.eof()) return last;
    rs.moveLast();
    last.voucher = rs.value(0).toInt();
    if (!rs.isNull(u"MAKSUPV"_s)) last.date = dayText(rs.value(1).toDate());
    last.account = core::KentanArvo(rs.value(2), 10).toText();
    return last;
}

std::optional<InvoiceShown> invoiceShown(platform::db::Database& db, qint64 nro) {
    Recordset rs = db.openRecordset(
        u"SELECT LASKUNRO, PAIVAYS, AS_NRO_HAK, LASKU_MK, MAKSAMATTA FROM OSTOLASK WHERE NRO = ?"_s,
        RecordsetType::Snapshot, {static_cast<std::int64_t>(nro)});
    if (rs.eof()) return std::nullopt;
    InvoiceShown shown;
    shown.laskunro = core::KentanArvo(rs.value(0), 10).toText();
    shown.paivays = rs.isNull(u"PAIVAYS"_s)
                        ? QString()
                        : core::userLocale().toString(rs.value(1).toDate(), core::GetShortDateFormat());
    shown.supplier = rs.value(2).isNull() ? QString() : rs.value(2).toText();
    shown.total = core::KentanArvo(rs.value(3), 7).toMoney();
    shown.unpaid = core::KentanArvo(rs.value(4), 7).toMoney();
    Recordset biller = db.openRecordset(u"SELECT NIMI FROM OASIAKK WHERE HAKUNRO = ?"_s,
                                        RecordsetType::Snapshot,
                                        {static_cast<std::int64_t>(shown.supplier.toLongLong())});
    if (!biller.eof()) shown.name = core::KentanArvo(biller.value(0), 10).toText();
    return shown;
}

bool TarkistaSolu(platform::db::Database& db, int column, QString& text, int row,
                  int lastDataRow, const LastPayment& last) {
    switch (column) {
        case kPayInvoice: {
            if (text.isEmpty()) {
                tell(u"Laskunumero puuttuu."_s);
                return false;
            }
            const std::optional<qint64> nro = wholeNumber(text);
            if (!nro || !invoiceShown(db, *nro)) {
                tell(u"Laskua '"_s + text + u"' ei löydy."_s);
                return false;
            }
            return true;
        }
        case kPayDate: {
            if (text.isEmpty()) {
                tell(u"Päiväys puuttuu."_s);
                return false;
            }
            int error = 0;
            QString typed = text;
            const QString completed = core::PaivaysArvo(typed, error);
            if (error != 0 || completed.isEmpty()) return false;
            text = completed;
            return true;
        }
        case kPayAccount: {
            const double value = core::leadingNumber(text);
            if (value == 0) {
                tell(u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s);
                return false;
            }
            text = QString::number(static_cast<qint64>(value));
            return true;
        }
        case kPayVoucher: {
            if (text.isEmpty()) {
                tell(u"Tositenumero puuttuu."_s);
                return false;
            }
            const double value = core::leadingNumber(text);
            if (row == 1 && lastDataRow == 1 && value < static_cast<double>(last.voucher) &&
                ui::MsgBox(u"Viimeisin tositenumero "_s + QString::number(last.voucher) +
                               u".  Käytätkö tositenumeroa "_s + text + u"?"_s,
                           ui::style::YesNo, kTitle) != ui::answer::Yes)
                return false;
            if (value <= 0 || value > 999999) {
                tell(u"Tositenumero "_s + text + u" virheellinen."_s);
                return false;
            }
            return true;
        }
        case kPayAmount: {
            const Money amount = core::TekstiRahaksi(text);
            const Money limit = Money::fromUnits(9999999);
            if (amount > limit || amount < -limit) {
                tell(u"Maksu "_s + text + u" virheellinen"_s);
                return false;
            }
            if (amount.isZero()) tell(u"Maksu 0 e.  Virhe."_s);
            return true;
        }
        default:
            return true;
    }
}

void fillPaymentRow(PaymentCells& row, int rowNumber, const PaymentCells* above,
                    const InvoiceShown& invoice, const LastPayment& last, const QDate& today) {
    row[kPayNumber] = invoice.laskunro;
    if (rowNumber >= 2 && above) {
        for (int c : {kPayDate, kPayAccount, kPayVoucher, kPayText}) row[c] = (*above)[c];
        row[kPayAmount] = twoDecimals(invoice.unpaid);
        return;
    }
    const QDate lastDate = QDate::fromString(last.date, u"dd.MM.yyyy"_s);
    // Payments are entered day after day, but never dated in the future:
    // after a payment dated today the next is proposed today too.
    row[kPayDate] = dayText(lastDate.isValid() ? std::min(lastDate.addDays(1), today) : today);
    row[kPayAccount] = last.account;
    row[kPayVoucher] = QString::number(last.voucher + 1);
    // The open amount, as on later rows: the total would propose paying
    // again what is already paid when part of the invoice is.
    row[kPayAmount] = twoDecimals(invoice.unpaid);
}

void recomputeInvoiceSums(platform::db::Database& db, qint64 nro) {
    const Value key = static_cast<std::int64_t>(nro);
    Money paid;
    for (Recordset rs = db.openRecordset(u"SELECT MAKSUT_MK FROM OMAKSUT WHERE LASKU_NRO = ?"_s,
                                         RecordsetType::Snapshot, {key});
         !rs.eof(); rs.moveNext())
        paid += core::KentanArvo(rs.value(0), 7).toMoney();
    Recordset invoice = db.openRecordset(u"SELECT LASKU_MK FROM OSTOLASK WHERE NRO = ?"_s,
                                         RecordsetType::Snapshot, {key});
    if (invoice.eof()) return;
    const Money total = core::KentanArvo(invoice.value(0), 7).toMoney();
    db.execute(u"UPDATE OSTOLASK SET MAKSUT_MK = ?, MAKSAMATTA = ? WHERE NRO = ?"_s,
               {paid.rounded(2), (total - paid).rounded(2), key});
}

namespace {

// A payment beyond what is open on the invoice (its other payments counted,
// the one being replaced not) is asked about: a total typed or proposed
// over a part already paid would otherwise pay it twice. An invoice left
// with nothing open has been asked about when its number was entered.
bool overpaymentAccepted(platform::db::Database& db, qint64 nro, const Money& amount,
                         std::optional<qint64> replacesId) {
    const Value key = static_cast<std::int64_t>(nro);
    Recordset invoice = db.openRecordset(u"SELECT LASKU_MK FROM OSTOLASK WHERE NRO = ?"_s,
                                         RecordsetType::Snapshot, {key});
    if (invoice.eof()) return true;
    Money open = core::KentanArvo(invoice.value(0), 7).toMoney();
    for (Recordset rs = db.openRecordset(
             u"SELECT MAKSUT_MK FROM OMAKSUT WHERE LASKU_NRO = ? AND ID <> ?"_s,
             RecordsetType::Snapshot, {key, static_cast<std::int64_t>(replacesId.value_or(-1))});
         !rs.eof(); rs.moveNext())
        open -= core::KentanArvo(rs.value(0), 7).toMoney();
    open = open.rounded(2);
    const bool over = amount > Money() ? open > Money() && amount > open
                                       : open < Money() && amount < open;
    if (!over) return true;
    return ui::MsgBox(u"Maksu "_s + twoDecimals(amount) + u" e on suurempi kuin laskun "_s +
                          u"maksamatta oleva summa "_s + twoDecimals(open) +
                          u" e.  Kirjataanko maksu?"_s,
                      ui::style::YesNo | ui::style::DefaultButton2 | ui::style::Information,
                      kTitle) == ui::answer::Yes;
}

}  // namespace

StoreOutcome TallennaMaksu(platform::db::Database& db, PaymentCells& row, int rowNumber,
                           int lastDataRow, LastPayment& last, std::optional<qint64> replacesId) {
    StoreOutcome outcome;
    if (rowNumber > lastDataRow) return outcome;
    for (int c = 1; c <= kPayColumns; ++c) {
        QString text = row[c].trimmed();
        if (!TarkistaSolu(db, c, text, rowNumber, lastDataRow, last)) {
            outcome.failingColumn = c;
            return outcome;
        }
        row[c] = text;
    }
    const Money amount = core::TekstiRahaksi(row[kPayAmount]);
    if (amount.isZero()) {
        ui::MsgBox(u"Maksu 0 e.  Ei voi tallentaa."_s);
        outcome.failingColumn = kPayAmount;
        return outcome;
    }
    const qint64 nro = row[kPayInvoice].toLongLong();
    if (!overpaymentAccepted(db, nro, amount, replacesId)) {
        outcome.failingColumn = kPayAmount;
        return outcome;
    }
    const QDate date = core::parseDateText(row[kPayDate]);
    const auto voucher = static_cast<std::int64_t>(core::leadingNumber(row[kPayVoucher]));

    platform::db::WriteTransaction transaction(db);
    std::optional<qint64> oldInvoice;
    if (replacesId) {
        oldInvoice = oneNumber(db, u"SELECT LASKU_NRO FROM OMAKSUT WHERE ID = ?"_s,
                               {static_cast<std::int64_t>(*replacesId)});
        db.execute(u"DELETE FROM OMAKSUT WHERE ID = ?"_s, {static_cast<std::int64_t>(*replacesId)});
    }
    Recordset payments = db.openRecordset(u"SELECT * FROM OMAKSUT WHERE ID = -1"_s);
    payments.addNew();
    payments.setValue(u"LASKU_NRO"_s, static_cast<std::int64_t>(nro));
    payments.setValue(u"MAKSUPV"_s, date);
    payments.setValue(u"PANKKI"_s, row[kPayAccount]);
    payments.setValue(u"TOSITE"_s, voucher);
    payments.setValue(u"SELITE"_s, row[kPayText].left(60));
    payments.setValue(u"MAKSUT_MK"_s, amount);
    payments.update();
    payments.setBookmark(payments.lastModified());
    outcome.id = payments.value(u"ID"_s).toInt();
    recomputeInvoiceSums(db, nro);
    if (oldInvoice && *oldInvoice != nro) recomputeInvoiceSums(db, *oldInvoice);
    transaction.commit();

    row[kPayId] = QString::number(outcome.id);
    last.voucher = voucher;
    last.account = row[kPayAccount];
    last.date = dayText(date);
    return outcome;
}

std::optional<StoredPayment> storedPayment(platform::db::Database& db, const QString& id) {
    if (id.trimmed().isEmpty()) return std::nullopt;
    Recordset rs = db.openRecordset(u"SELECT LASKU_NRO, MAKSUT_MK FROM OMAKSUT WHERE ID = ?"_s,
                                    RecordsetType::Snapshot,
                                    {static_cast<std::int64_t>(core::leadingNumber(id))});
    if (rs.eof()) return std::nullopt;
    StoredPayment stored;
    stored.invoice = core::KentanArvo(rs.value(0), 4).toInt();
    stored.amount = core::KentanArvo(rs.value(1), 7).toMoney();
    return stored;
}

bool PoistaMaksu(platform::db::Database& db, const QString& id) {
    const Value key = static_cast<std::int64_t>(core::leadingNumber(id));
    Recordset found = db.openRecordset(u"SELECT LASKU_NRO FROM OMAKSUT WHERE ID = ?"_s,
                                       RecordsetType::Snapshot, {key});
    if (found.eof()) {
        ui::MsgBox(u"Maksua (Nro = "_s + id + u") ei löydy!  Maksua ei voi poistaa"_s,
                   ui::style::Information, u"Maksutietojen haku"_s);
        return false;
    }
    const Value invoice = found.value(0);
    found.close();
    platform::db::WriteTransaction transaction(db);
    db.execute(u"DELETE FROM OMAKSUT WHERE ID = ?"_s, {key});
    // The deleted payment's own invoice, whatever the grid shows.
    if (!invoice.isNull()) recomputeInvoiceSums(db, invoice.toInt());
    transaction.commit();
    return true;
}

namespace {

// Stored payments in the grid's layout, by a condition on OMAKSUT.
std::vector<PaymentCells> paymentRows(platform::db::Database& db, const QString& where,
                                      std::int64_t key, Money* total) {
    std::vector<PaymentCells> rows;
    Money sum;
    for (Recordset rs = db.openRecordset(
             u"SELECT LASKU_NRO, MAKSUPV, PANKKI, TOSITE, SELITE, MAKSUT_MK, ID FROM OMaksut "
             u"WHERE "_s + where + u" ORDER BY ID"_s,
             RecordsetType::Snapshot, {key});
         !rs.eof(); rs.moveNext()) {
        PaymentCells row;
        const qint64 nro = core::KentanArvo(rs.value(0), 4).toInt();
        row[kPayInvoice] = QString::number(nro);
        const std::optional<InvoiceShown> invoice = invoiceShown(db, nro);
        row[kPayNumber] = invoice ? invoice->laskunro : QString();
        row[kPayDate] = rs.isNull(u"MAKSUPV"_s)
                            ? QString()
                            : core::userLocale().toString(rs.value(1).toDate(),
                                                          core::GetShortDateFormat());
        row[kPayAccount] = core::KentanArvo(rs.value(2), 10).toText();
        row[kPayVoucher] = QString::number(core::KentanArvo(rs.value(3), 4).toInt());
        row[kPayText] = core::KentanArvo(rs.value(4), 10).toText();
        const Money amount = core::KentanArvo(rs.value(5), 7).toMoney();
        row[kPayAmount] = twoDecimals(amount);
        row[kPayId] = rs.value(6).toText();
        sum += amount;
        rows.push_back(row);
    }
    if (total) *total = sum;
    return rows;
}

}  // namespace

std::vector<PaymentCells> voucherRows(platform::db::Database& db, qint64 voucher, Money* total) {
    return paymentRows(db, u"TOSITE = ?"_s, static_cast<std::int64_t>(voucher), total);
}

std::optional<PaymentCells> storedPaymentRow(platform::db::Database& db, const QString& id) {
    if (id.trimmed().isEmpty()) return std::nullopt;
    std::vector<PaymentCells> rows = paymentRows(
        db, u"ID = ?"_s, static_cast<std::int64_t>(core::leadingNumber(id)), nullptr);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<qint64> firstVoucher(platform::db::Database& db) {
    return oneNumber(db, u"SELECT MIN(TOSITE) FROM OMAKSUT"_s);
}

std::optional<qint64> finalVoucher(platform::db::Database& db) {
    return oneNumber(db, u"SELECT MAX(TOSITE) FROM OMAKSUT"_s);
}

std::optional<qint64> previousVoucher(platform::db::Database& db, const QString& from) {
    const auto n = from.isEmpty() ? 99999999 : static_cast<std::int64_t>(core::leadingNumber(from));
    return oneNumber(db, u"SELECT MAX(TOSITE) FROM OMAKSUT WHERE TOSITE < ?"_s, {n});
}

std::optional<qint64> nextVoucher(platform::db::Database& db, const QString& from) {
    const auto n = from.isEmpty() ? 999999 : static_cast<std::int64_t>(core::leadingNumber(from));
    return oneNumber(db, u"SELECT MIN(TOSITE) FROM OMAKSUT WHERE TOSITE > ?"_s, {n});
}

}  // namespace kx::purchases
