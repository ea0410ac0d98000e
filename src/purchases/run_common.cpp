#include "purchases/run_common.h"

#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

namespace kx::purchases::detail {

namespace db = kx::platform::db;
using kx::platform::Value;

int ask(RunResult& result, const QString& prompt, int style) {
    result.questions << prompt;
    return platform::ui::MsgBox(prompt, style, kRunTitle);
}

bool paymentFolderFound(RunResult& result, const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QFileInfo(folder).isDir()) return true;
    ask(result,
        QStringLiteral("Maksutiedoston kansiota ") + folder +
            QStringLiteral(" ei löydy. Luo ko. kansio tai korjaa maksutiedoston kansio ja "
                           "tiedostonimi kohtaan 'Kansio ja tiedostonimi'. Maksuja ei kirjattu."),
        platform::ui::style::OkOnly + platform::ui::style::Information);
    return false;
}

bool confirmSummary(RunResult& result, bool checkSumMatches, const QString& summary) {
    if (!checkSumMatches) {
        ask(result,
            QStringLiteral("Maksuaineiston tarkistussumma virheellinen. Maksujen kirjaus "
                           "peruuntuu. Tarkista laskut."),
            platform::ui::style::OkOnly + platform::ui::style::Information);
        return false;
    }
    return ask(result, summary, platform::ui::style::OkCancel + platform::ui::style::Information) ==
           platform::ui::answer::Ok;
}

QString text(const db::Recordset& rs, const QString& field) {
    return core::KentanArvo(rs, field, 10).toText();
}

db::Recordset invoiceByNumber(db::Database& database, qint64 nro) {
    db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT * FROM OSTOLASK WHERE NRO = ?"),
                               db::RecordsetType::Dynaset, {Value(static_cast<std::int64_t>(nro))});
    if (rs.eof())
        throw platform::Error(3021, QStringLiteral("Ostolaskua ") + QString::number(nro) +
                                        QStringLiteral(" ei löydy."));
    return rs;
}

bool listStillHolds(db::Database& database, RunResult& result, const std::vector<MarkedRow>& rows) {
    QStringList changed;
    for (const MarkedRow& row : rows) {
        if (!row.marked || row.amount.isZero() || !row.unpaid) continue;
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT LASKUNRO, MAKSAMATTA FROM OSTOLASK WHERE NRO = ?"),
            db::RecordsetType::Snapshot, {Value(static_cast<std::int64_t>(row.nro))});
        if (rs.eof()) {
            changed << QString::number(row.nro);
            continue;
        }
        if (core::KentanArvo(rs, QStringLiteral("MAKSAMATTA"), 7).toMoney() != *row.unpaid)
            changed << text(rs, QStringLiteral("LASKUNRO"));
    }
    if (changed.isEmpty()) return true;
    result.listOutdated = true;
    ask(result,
        QStringLiteral("Laskuja on maksettu tai muutettu sen jälkeen, kun luettelo luettiin: ") +
            changed.join(QStringLiteral(", ")) + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Maksuja ei kirjattu eikä maksutiedostoa muodostettu. Luettelo luetaan "
                           "uudelleen; valitse maksettavat laskut uudelleen."),
        platform::ui::style::OkOnly + platform::ui::style::Exclamation);
    return false;
}

db::Recordset billerByNumber(db::Database& database, const QString& columns, const Value& number) {
    return database.openRecordset(
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM OASIAKK WHERE HAKUNRO = ?"),
        db::RecordsetType::Snapshot, {number.isNull() ? Value(0) : number});
}

QString payeeAccount(const db::Recordset& invoice, const QString& billerAccount, bool* ownAccount) {
    const QString own = text(invoice, QStringLiteral("PANKKITILI")).remove(u' ');
    if (ownAccount) *ownAccount = !own.isEmpty();
    return own.isEmpty() ? billerAccount : own;
}

Value voucherValue(const QString& voucher) {
    const QString text = voucher.trimmed();
    if (text.isEmpty()) return Value();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        throw platform::Error(
            platform::errc::TypeMismatch,
            QStringLiteral("Maksuerän tositenumero ") + text + QStringLiteral(" virheellinen."));
    return Value(static_cast<std::int64_t>(n));
}

namespace {

void addPaymentRow(db::Database& database, const PaymentBooking& row,
                   std::vector<PaymentBooking>& booked) {
    database.execute(
        QStringLiteral("INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK, PANKKI, "
                       "SELITE, TOSITE) VALUES (?, ?, ?, ?, ?, ?)"),
        {Value(static_cast<std::int64_t>(row.lasku_nro)), Value(row.maksupv), Value(row.maksut_mk),
         row.pankki.isEmpty() ? Value() : Value(row.pankki),
         row.selite.isEmpty() ? Value() : Value(row.selite), voucherValue(row.tosite)});
    booked.push_back(row);
}

}  // namespace

void bookPayment(db::Database& database, db::Recordset& invoice, Money amount, Money discount,
                 const PaymentBooking& payment, const PaymentBooking& discountRow,
                 std::vector<PaymentBooking>& booked) {
    const Money oldPaid = core::KentanArvo(invoice, QStringLiteral("MAKSUT_MK"), 7).toMoney();
    const Money invoiced = core::KentanArvo(invoice, QStringLiteral("LASKU_MK"), 7).toMoney();
    invoice.edit();
    invoice.setValue(QStringLiteral("MAKSUT_MK"), Value((oldPaid + amount).rounded(2)));
    invoice.setValue(QStringLiteral("MAKSAMATTA"),
                     Value((invoiced - oldPaid - amount - discount).rounded(2)));
    invoice.update();
    addPaymentRow(database, payment, booked);
    if (!discount.isZero()) addPaymentRow(database, discountRow, booked);
}

QString localAmount(Money amount) { return amount.format(core::userLocale(), 2, false); }

void settleEarlierRuns(db::Database& database, const QString& fileName) {
    core::settleOutputFolder(database, fileName);
}

void placeBookedFile(db::Database& database, core::BookedFile& file) {
    try {
        file.place(database);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

}  // namespace kx::purchases::detail
