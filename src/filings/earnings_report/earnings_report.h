#pragma once

// The earnings payment report of one pay batch (the pays of one payment
// date and batch number), or of one pay of it, by either reporting method:
// money wages in one total ("Rahapalkat yhteissummina") or by the income
// types of the pay lines ("Rahapalkat tulolajeittain"). The filing window
// hands its inputs and gets the message, or nothing when the build stopped.

#include "filings/earnings_report/income_earner.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace kx::filings {

struct EarningsReportRequest {
    QString deliveryDataType = QStringLiteral("100");
    QString deliveryId;
    QString actionCode = QStringLiteral("1");  // "2": a replacement
    QString reportId;  // the replaced report's id; empty: delivery id "_" pay id
    QString palkkaId;  // one pay; empty: the whole batch
    QString paymentDate;  // the window's text, ISO or the local form
    QString batch;        // the batch number's text
    QDate periodStart, periodEnd;
    QString senderId;
    bool production = true;
    ReportingMethod method = ReportingMethod::Totals;
    QDateTime now;  // the message's timestamp; the car model year's limit
    // The list of earners with two pays of the batch goes here.
    std::function<void(const QString&)> clipboard;
    // The transfer log's lines.
    std::function<void(const QString&)> log;
};

struct EarningsReport {
    QString message;  // empty: the build stopped after its message
    QString reports;  // the Report elements of the delivery
};

// Builds by the request's method. Refreshes the payment types and the
// contribution reductions of the payment date first (each one transaction),
// then reads the pays and their lines once, grouped by pay.
EarningsReport MuodostaPalkkailmoitus(platform::db::Database& db,
                                      const EarningsReportRequest& request);
// The same by the income types whatever the request's method says.
EarningsReport MuodostaPalkkailmoitusTulolajeittain(platform::db::Database& db,
                                                    const EarningsReportRequest& request);

}  // namespace kx::filings
