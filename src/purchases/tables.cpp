#include "purchases/tables.h"
#include "purchases/entry.h"

#include "core/database.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace kx::purchases {

namespace db = kx::platform::db;
using kx::platform::Value;

namespace {

qint64 greatestPlusOne(db::Database& database, const QString& sql) {
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
    // An empty table gives Null, which starts the numbering at 1.
    const Value key = rs.eof() ? Value() : rs.value(0);
    return key.isNull() ? 1 : key.toInt() + 1;
}

Money money(const db::Recordset& rs, const QString& field) {
    return core::KentanArvo(rs, field, 7).toMoney();
}

}  // namespace

qint64 nextInvoiceNumber(db::Database& database) {
    return greatestPlusOne(database, QStringLiteral("SELECT MAX(NRO) AS KEY FROM OSTOLASK"));
}

qint64 nextBillerNumber(db::Database& database) {
    return greatestPlusOne(database, QStringLiteral("SELECT MAX(HAKUNRO) AS KEY FROM OASIAKK"));
}

QString nextVoucherNumber(db::Database& database) {
    db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT (max(tosite) + 1) as tositenro FROM omaksut"),
                               db::RecordsetType::Snapshot);
    const Value next = rs.eof() ? Value() : rs.value(0);
    return next.isNull() ? QStringLiteral("1") : QString::number(next.toInt());
}

int clearLapsedCashDiscounts(db::Database& database, const QDate& today) {
    db::Recordset rs = database.openRecordset(QStringLiteral(
        "SELECT NRO, LASKU_MK, K_AL_PVM, K_AL_MK, MAKSUT_MK, MAKSAMATTA FROM ostolask "
        "WHERE maksamatta <> 0"));
    int cleared = 0;
    while (!rs.eof()) {
        const Value kalMk = rs.value(QStringLiteral("K_AL_MK"));
        const Value kalPvm = rs.value(QStringLiteral("K_AL_PVM"));
        const bool hasDiscount = !kalMk.isNull() && !kalMk.toMoney().isZero();
        const bool lapsed = kalPvm.isNull() || today > kalPvm.toDate();
        if (hasDiscount && lapsed) {
            // Saved at once, record by record, as the list has always done:
            // what was corrected stays corrected when the load stops midway.
            const Money unpaid =
                (money(rs, QStringLiteral("LASKU_MK")) - money(rs, QStringLiteral("MAKSUT_MK")))
                    .rounded(2);
            rs.edit();
            rs.setValue(QStringLiteral("K_AL_MK"), Value(Money()));
            rs.setValue(QStringLiteral("MAKSAMATTA"), Value(unpaid));
            rs.update();
            ++cleared;
        }
        rs.moveNext();
    }
    return cleared;
}

namespace {

// The notice of the groups the query finds (invoice number and date first),
// or the empty text when it finds none.
QString duplicateNoticeOf(db::Database& database, const QString& sql) {
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
    if (rs.eof()) return {};
    QString notice =
        QStringLiteral(
            "Laskujen tarkistus. Samaa laskunumeroa ja päiväystä käytetty kahdessa "
            "laskussa.") +
        QStringLiteral("\r\n\r\n") +
        QStringLiteral("Tarkista, että samaa laskua ei ole tallennettu kahteen kertaan.") +
        QStringLiteral("\r\n\r\n") + QStringLiteral("Laskunumero ja päiväys:");
    while (!rs.eof()) {
        const Value date = rs.value(1);
        notice +=
            QStringLiteral("\r\n") + core::KentanArvo(rs, 0, 10).toText() + QStringLiteral(" - ") +
            (date.isNull() ? QString() : date.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        rs.moveNext();
    }
    return notice;
}

}  // namespace

QString duplicateInvoiceNotice(db::Database& database, bool openOnly) {
    return duplicateNoticeOf(
        database,
        QStringLiteral("SELECT LASKUNRO, PAIVAYS, AS_NRO_HAK FROM ostolask ") +
            (openOnly ? QStringLiteral("WHERE Maksamatta <> 0 ") : QString()) +
            // Two sellers may well use one invoice number on one day: only
            // the same seller's invoice twice is a duplicate, as in the
            // e-invoice import.
            QStringLiteral("GROUP BY LASKUNRO,PAIVAYS,AS_NRO_HAK HAVING COUNT(LASKUNRO) > 1"));
}

QString paymentEntryDuplicateNotice(db::Database& database) {
    const QString notice = duplicateNoticeOf(
        database, QStringLiteral("SELECT LASKUNRO,PAIVAYS,AS_NRO_HAK,PANKKITILI FROM ostolask "
                                 "WHERE LASKU_MK > 0 AND MAKSAMATTA <> 0 GROUP BY LASKUNRO,"
                                 "PAIVAYS,AS_NRO_HAK,PANKKITILI HAVING COUNT(LASKUNRO) > 1"));
    if (!notice.isEmpty()) return notice;
    return QStringLiteral(
        "Laskujen tarkistus. Ei löytynyt maksamattomia laskuja, joissa olisi sama laskunumero ja "
        "päiväys kahdessa eri laskussa.");
}

int paymentDateIndex(const std::optional<QString>& saved) {
    const double n = core::leadingNumber(saved.value_or(QStringLiteral("1")));
    return (n <= 0 || n > 8) ? 0 : 1;
}

QString proposedSepaFileName(const QString& tiedostonimi, const QDateTime& now) {
    QString name = tiedostonimi.trimmed();
    // The old default lay in the root of drive C:; the working folder takes
    // its place.
    if (name.isEmpty()) name = core::TyoPolku(QStringLiteral("Ostolask.xml"));
    if (!core::TiedostonimiPolusta(name).contains(u'.')) name += QStringLiteral(".xml");
    return core::LisaaPaivaysTiedostonimeen(name, now.toString(QStringLiteral("yyMMdd_HHmmss")));
}

GridTotals loadTimeTotals(const std::vector<GridAmounts>& rows) {
    GridTotals totals;
    for (const GridAmounts& row : rows) {
        totals.unpaid += row.unpaid;
        const bool taken = row.discount > Money() && row.invoiceAmount == row.unpaid;
        if (taken) {
            totals.toPay.push_back(row.unpaid - row.discount);
            totals.discounts += row.discount;
        } else {
            totals.toPay.push_back(row.unpaid);
        }
        totals.discountTaken.push_back(taken);
    }
    return totals;
}

Money selectedTotal(const std::vector<SelectionRow>& rows, bool selectionMode) {
    Money total;
    if (!selectionMode) return total;
    for (const SelectionRow& row : rows)
        if (row.marked) total += row.amount;
    return total;
}

QStringList payerAccounts(db::Database& database) {
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * FROM MAKSUTILIT"),
                                              db::RecordsetType::Snapshot);
    QStringList accounts;
    for (; !rs.eof(); rs.moveNext())
        accounts << core::KentanArvo(rs, QStringLiteral("Pankkitili"), 10).toText();
    return accounts;
}

}  // namespace kx::purchases
