#pragma once

// Deletion of whole invoices (header, rows and payments) by the months of
// their invoice date or by their numbers, and of the customers that nothing
// names any more. The ranges come in as values and go into the statements
// bound, never as text.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kx::admin {

enum class DeletionScope { Paid, All };

// The invoicing kinds: "LASKU", "SOPIM", "JASEN", "VESIL", "VUOKR", "KAUKO".
bool invoicingKind(const QString& ohjelmaKoodi);

// The row table of the kind and its invoice-number field.
struct RowTable {
    QString table;
    QString key;
};
std::optional<RowTable> rowTableOf(const QString& ohjelmaKoodi);

struct DeletionResult {
    bool completed = false;  // ran to the end
    int count = 0;           // invoices deleted (each committed by itself)
    QString failure;         // the engine's words, when it stopped
};

// Called with each invoice number before it is deleted.
using DeletionProgress = std::function<void(qint64 number)>;

// The dates of a month range "vvvvkk" - "vvvvkk": from the first day of the
// first month to the first day after the last month.
struct DateRange {
    QDate from;
    QDate before;
};
std::optional<DateRange> monthRange(const QString& first, const QString& last);

// Deletes the invoices dated in the range (paid ones: Maksamatta exactly 0,
// a Null is not paid), each in a transaction of its own.
DeletionResult deleteInvoicesByDate(platform::db::Database& db, const QString& ohjelmaKoodi,
                                    const DateRange& range, DeletionScope scope,
                                    const DeletionProgress& progress = {});
// The same by invoice numbers lower to upper, both included.
DeletionResult deleteInvoicesByNumber(platform::db::Database& db, const QString& ohjelmaKoodi,
                                      qint64 lower, qint64 upper, DeletionScope scope,
                                      const DeletionProgress& progress = {});

// The month field's check: nothing when "vvvvkk" names a month, otherwise
// the message to show.
std::optional<QString> monthFieldError(const QString& trimmedText);

// The leading number of a field's text; 0 for an empty or non-numeric text.
qint64 leadingNumber(const QString& text);

// The customers no row of the kind's tables names: no invoice, delivery
// address, billing row, meter or invoice template.
QString customersWithoutInvoicesCondition(const platform::db::Database& db);
QString customersWithoutInvoicesQuery(const platform::db::Database& db);
// Deletes them in one transaction; the number deleted.
qint64 deleteCustomersWithoutInvoices(platform::db::Database& db);

}  // namespace kx::admin
