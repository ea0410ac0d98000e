// The payment status of the sales invoices as of a date, for the reports of
// unpaid invoices and the customer ledger.

#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace kx::invoicing {

namespace db = kx::platform::db;
using kx::platform::Value;

namespace {

QString shortDate(const QDate& d) {
    return d.isValid() ? d.toString(core::GetShortDateFormat()) : QString();
}

}  // namespace

// Reads the payments and the invoices into memory first and only then updates the invoices,
// setting maksutilanne to the total minus the payments of the period. An interrupted run is told
// to the caller by an emptied loppu; an unreadable date or an abandoned step returns with loppu as
// it was.
void MyyntienMaksutilanne(Database& database, const MaksuSkeema& s, QString& alku, QString& loppu,
                          int byDeliveryDate, const MaksutilanneKeskeytys& keskeytys) {
    const QDate end = core::parseDateText(loppu.trimmed());
    // An empty start leaves an invalid QDate, which from here on means "no lower bound"; only a
    // start that was typed and cannot be read is an error.
    const QDate start = alku.trimmed().isEmpty() ? QDate() : core::parseDateText(alku.trimmed());
    if (!end.isValid() || (!alku.trimmed().isEmpty() && !start.isValid())) {
        core::KasitteleVirhe(platform::errc::TypeMismatch,
                             QStringLiteral("Päiväys virheellinen: ") +
                                 (end.isValid() ? alku : loppu));
        return;
    }
    // Bounds as half-open ranges, so a stored time of day cannot drop the
    // end date's own rows.
    const Value upTo(end.addDays(1));
    const Value from(start);

    // The payments of the period, read once and summed per invoice.
    QHash<std::int64_t, Money> paid;
    int counted = 0;
    QString paymentPanel;
    const auto readPayments = [&] {
        paid.clear();
        // With an end of 31 March the bound value is 1 April, so a payment stamped 31 March 14:30
        // still counts.
        QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %2 < ?")
                          .arg(q(s.maksunLasku), q(s.maksupv), q(s.maksu), q(s.maksut));
        QList<Value> params{upTo};
        if (start.isValid()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(q(s.maksupv));
            params << from;
        }
        for (db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, params);
             !rs.eof(); rs.moveNext()) {
            // A payment without an amount or an invoice number cannot be credited to an invoice
            // and is left out of the sums.
            if (rs.value(2).isNull() || rs.value(0).isNull()) continue;
            paid[rs.value(0).toInt()] += rs.value(2).toMoney();
        }
    };
    if (core::runStep(readPayments) == core::StepResult::Abandoned) return;

    struct Invoice {
        std::int64_t key = 0;
        Value date;
        Value delivery;
        Value total;
    };
    std::vector<Invoice> invoices;
    const auto readInvoices = [&] {
        // Emptied inside the step, as paid is above, so that running the step again cannot leave
        // an invoice in the list twice.
        invoices.clear();
        QString sql =
            QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 IS NOT NULL AND %3 < ?")
                .arg(q(s.laskunro), q(s.paivays), q(s.toimituspv), q(s.yhteensa), q(s.laskut));
        QList<Value> params{upTo};
        if (start.isValid()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(q(s.toimituspv));
            params << from;
        }
        for (db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, params);
             !rs.eof(); rs.moveNext())
            invoices.push_back({core::KentanArvo(rs, 0, 7).toInt(), rs.value(1), rs.value(2),
                                rs.value(3)});
    };
    if (core::runStep(readInvoices) == core::StepResult::Abandoned) return;

    MaksutilanneEdistyminen progress;
    int sinceInvoicePanel = 0;
    int sincePaymentClear = 0;
    for (const Invoice& invoice : invoices) {
        // Asked before each invoice, so an interruption falls between two updates; the invoices
        // already handled keep their new status.
        if (keskeytys && keskeytys(progress)) {
            loppu.clear();
            return;
        }
        ++progress.laskuja;
        // The panel text changes on the 38th invoice, the 76th and so on, not for each one.
        if (++sinceInvoicePanel > 37) {
            sinceInvoicePanel = 0;
            progress.laskuPaneeli = QString::number(invoice.key) + QStringLiteral("  ") +
                                    shortDate(invoice.date.toDate());
        }
        Money sum;
        if (invoice.date.isNull()) {
            platform::ui::MsgBox(QStringLiteral("Virhe!  Laskun päiväys puuttuu, lasku nro ") +
                                 QString::number(invoice.key));
        } else {
            // toDate() drops the time of day, which is why the end can be compared with <= here
            // while the SQL needs the day after.
            const QDate compared =
                byDeliveryDate == 0 ? invoice.date.toDate() : invoice.delivery.toDate();
            const bool inPeriod = compared.isValid() && compared <= end &&
                                  (!start.isValid() || compared >= start);
            if (inPeriod) {
                ++progress.jaksolla;
                if (++sincePaymentClear > 10) {
                    sincePaymentClear = 0;
                    progress.maksuPaneeli.clear();
                }
                // value() gives a zero sum for an invoice without payments and adds no entry, so
                // contains() below still tells whether there were payments.
                sum = paid.value(invoice.key);
                if (paid.contains(invoice.key)) {
                    ++progress.maksuja;
                    if (++counted > 10) {
                        counted = 0;
                        progress.maksuPaneeli = sum.toText(2);
                    }
                }
            }
        }
        // An invoice outside the period or without a date gets here with a zero sum, so its status
        // becomes the whole total. With a total of 120.00 and payments of 50.00 the status is
        // 70.00.
        const Money total = invoice.total.isNull() ? Money() : invoice.total.toMoney();
        const auto save = [&] {
            // A missing total is stored as zero together with the status; payments of 50.00 then
            // give a status of -50.00.
            if (invoice.total.isNull())
                database.execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                                     .arg(q(s.laskut), q(s.yhteensa), q(s.maksutilanne),
                                          q(s.laskunro)),
                                 {Value(Money()), Value(total - sum), Value(invoice.key)});
            else
                database.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                     .arg(q(s.laskut), q(s.maksutilanne), q(s.laskunro)),
                                 {Value(total - sum), Value(invoice.key)});
        };
        if (core::runWritingStep(save) == core::StepResult::Abandoned) return;
    }
}

}  // namespace kx::invoicing
