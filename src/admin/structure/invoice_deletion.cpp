/*
 * Deletes invoices chosen by date or by number, and customers that no invoicing table refers to.
 * The two public invoice functions only supply a condition with its bound values; deleteChosen
 * finds the row table of the kind, collects the matching numbers and deletes payments, rows and
 * header one invoice at a time. The dates for a run come from monthRange, which leans on
 * monthFieldError for its checks. Engine errors in an invoice run end up in DeletionResult, while
 * the customer deletion lets them pass to its caller.
 */
#include "admin/structure/invoice_deletion.h"

#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
using platform::Value;

bool invoicingKind(const QString& kind) {
    static const QStringList kinds = {u"LASKU"_s, u"SOPIM"_s, u"JASEN"_s,
                                      u"VESIL"_s, u"VUOKR"_s, u"KAUKO"_s};
    return kinds.contains(kind);
}

// VUOKR has to be tested first, because invoicingKind accepts it too and would send it to
// Ajorivit. The names returned are fixed literals, which matters because deleteChosen joins them
// into its statement: a table or field name cannot be a bound value.
std::optional<RowTable> rowTableOf(const QString& kind) {
    if (kind == u"VUOKR") return RowTable{u"Laskurivit"_s, u"Laskunumero"_s};
    if (invoicingKind(kind)) return RowTable{u"Ajorivit"_s, u"Lasku_nro"_s};
    return std::nullopt;
}

std::optional<DateRange> monthRange(const QString& first, const QString& last) {
    // Text comparison is enough here, since both texts have passed as six digits by the time it
    // runs. A range from 202402 to 202311 gives nothing.
    if (monthFieldError(first) || monthFieldError(last) || first > last) return std::nullopt;
    const QDate from(first.left(4).toInt(), first.mid(4, 2).toInt(), 1);
    const QDate lastMonth(last.left(4).toInt(), last.mid(4, 2).toInt(), 1);
    // The end is exclusive, so an invoice with a time of day on the last day still falls inside:
    // 202311 to 202402 gives 2023-11-01 up to, but not including, 2024-03-01.
    return DateRange{from, lastMonth.addMonths(1)};
}

std::optional<QString> monthFieldError(const QString& text) {
    if (text.isEmpty()) return u"Päiväys puuttuu."_s;
    static const QRegularExpression digits(u"^[0-9]{6}$"_s);
    bool valid = digits.match(text).hasMatch();
    if (valid) {
        const int year = text.left(4).toInt();
        const int month = text.mid(4, 2).toInt();
        // Years under 100 are refused, as in 009912, and QDate rejects months outside 1 to 12, as
        // in 202413.
        valid = year >= 100 && QDate(year, month, 1).isValid();
    }
    if (valid) return std::nullopt;
    return u"Päiväys "_s + text + u" on virheellinen."_s;
}

// Whatever follows the digits is ignored: "120-135" gives 120, while "A12" and "-5" give 0. Digits
// too many for a qint64 also give 0.
qint64 leadingNumber(const QString& text) {
    static const QRegularExpression number(u"^\\s*([0-9]+)"_s);
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

namespace {

// The invoices chosen, then each deleted in a transaction of its own: a run
// that stops keeps those deleted before and nothing of the one in hand.
DeletionResult deleteChosen(db::Database& database, const QString& kind, const QString& condition,
                            const QList<Value>& bounds, DeletionScope scope,
                            const DeletionProgress& progress) {
    DeletionResult result;
    const std::optional<RowTable> rows = rowTableOf(kind);
    if (!rows) {
        result.failure = u"Ohjelmalla "_s + kind + u" ei ole laskuja."_s;
        return result;
    }
    try {
        QString sql = u"SELECT Laskunro FROM Laskut WHERE Laskunro IS NOT NULL AND "_s + condition;
        if (scope == DeletionScope::Paid) sql += u" AND Maksamatta = 0"_s;
        // The numbers are gathered and the recordset closed before the first delete, so the loop
        // never reads from rows it is removing.
        QList<qint64> numbers;
        {
            db::Recordset rs =
                database.openRecordset(sql + u" ORDER BY Laskunro"_s, db::RecordsetType::Snapshot, bounds);
            for (; !rs.eof(); rs.moveNext()) numbers << rs.value(0).toInt();
            rs.close();
        }
        const QString rowDelete =
            u"DELETE FROM ["_s + rows->table + u"] WHERE ["_s + rows->key + u"] = ?"_s;
        for (qint64 number : numbers) {
            if (progress) progress(number);
            const Value n(static_cast<std::int64_t>(number));
            // The three deletes stand or fall together. Payments and rows go before the header, so
            // none of them is left naming a header already gone.
            db::Transaction transaction;
            database.execute(u"DELETE FROM Maksut WHERE Lasku_nro = ?"_s, {n});
            database.execute(rowDelete, {n});
            database.execute(u"DELETE FROM Laskut WHERE Laskunro = ?"_s, {n});
            transaction.commit();
            // Counted after the commit: an error on the third of five invoices leaves count at 2,
            // completed false and the message in failure.
            ++result.count;
        }
        result.completed = true;
    } catch (const platform::Error& e) {
        result.failure = u"Virhetilanne "_s + QString::number(e.number()) + u" - "_s + e.text();
    }
    return result;
}

}  // namespace

DeletionResult deleteInvoicesByDate(db::Database& database, const QString& kind,
                                    const DateRange& range, DeletionScope scope,
                                    const DeletionProgress& progress) {
    return deleteChosen(database, kind, u"Paivays >= ? AND Paivays < ?"_s,
                        {Value(range.from), Value(range.before)}, scope, progress);
}

DeletionResult deleteInvoicesByNumber(db::Database& database, const QString& kind, qint64 lower,
                                      qint64 upper, DeletionScope scope,
                                      const DeletionProgress& progress) {
    return deleteChosen(database, kind, u"Laskunro >= ? AND Laskunro <= ?"_s,
                        {Value(static_cast<std::int64_t>(lower)),
                         Value(static_cast<std::int64_t>(upper))},
                        scope, progress);
}

namespace {

struct CustomerReference {
    QString table;
    QString field;
};

// Every table that names a customer by its number, as the kinds have them.
const QList<CustomerReference>& customerReferences() {
    static const QList<CustomerReference> refs = {
        {u"Laskut"_s, u"As_nro"_s},
        {u"Toimitusosoitteet"_s, u"Asiakasnumero"_s},
        {u"Laskutusrivit"_s, u"Asiakasnum"_s},
        {u"Mittarit"_s, u"Asiakasnumero"_s},
        {u"LASKUT_MALLI"_s, u"As_nro"_s},
    };
    return refs;
}

}  // namespace

QString customersWithoutInvoicesCondition(const db::Database& database) {
    QStringList parts;
    for (const CustomerReference& r : customerReferences()) {
        // A table the file lacks is passed over, because naming it would make the whole statement
        // fail.
        if (!db::hasTable(database, r.table)) continue;
        parts << u"NOT EXISTS (SELECT 1 FROM ["_s + r.table + u"] WHERE ["_s + r.table + u"].["_s +
                     r.field + u"] = ASIAKK.ASIAKASNUM)"_s;
    }
    return parts.isEmpty() ? u"True"_s : parts.join(u" AND "_s);
}

QString customersWithoutInvoicesQuery(const db::Database& database) {
    return u"SELECT * FROM ASIAKK WHERE "_s + customersWithoutInvoicesCondition(database) +
           u" ORDER BY ASIAKASNUM"_s;
}

// Takes its condition from the same function as the query, so both pick customers by one rule. An
// error leaves through the caller with nothing committed.
qint64 deleteCustomersWithoutInvoices(db::Database& database) {
    const QString sql = u"DELETE FROM ASIAKK WHERE "_s + customersWithoutInvoicesCondition(database);
    db::Transaction transaction;
    const qint64 deleted = database.execute(sql);
    transaction.commit();
    return deleted;
}

}  // namespace kx::admin
