#pragma once

// The Finvoice writer: the selected sales invoices of the current company as
// one batch file of Finvoice 2.01 messages, each behind its SOAP envelope,
// with the findings on the biller's and the buyers' data.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::invoicing {

// The invoices a batch takes, as values: numbers, dates and the customers'
// billing methods. Empty, it takes the customers whose billing method is one
// of the e-invoicing methods.
struct FinvoiceFilter {
    std::optional<qint64> firstNumber;
    std::optional<qint64> lastNumber;
    std::optional<QDate> firstDate;
    std::optional<QDate> lastDate;
    QStringList billingMethods;
    bool isEmpty() const {
        return !firstNumber && !lastNumber && !firstDate && !lastDate && billingMethods.isEmpty();
    }
    static FinvoiceFilter invoice(qint64 number) {
        FinvoiceFilter f;
        f.firstNumber = number;
        f.lastNumber = number;
        return f;
    }
};

// The selection of a batch: a bound condition over LASKUT and ASIAKK (the
// report criteria's, "?" for each value), else the filter.
struct FinvoiceSelection {
    std::optional<platform::report::SqlCondition> condition;
    FinvoiceFilter filter;
    bool isEmpty() const {
        return (!condition || condition->jetSql.trimmed().isEmpty()) && filter.isEmpty();
    }
};

// The condition as a WHERE part with its values; the e-invoicing methods
// when the selection is empty.
platform::report::SqlCondition whereOf(const FinvoiceSelection& selection);

struct FinvoiceRequest {
    FinvoiceSelection selection;
    bool showDialogs = true;         // the closing question and "nothing found"
    bool workingFolderMode = false;  // the batch goes into the working folder
    bool returnMessages = false;     // the caller takes the findings
    bool checkOnly = false;          // the biller checks alone
    QDateTime now;                   // the run's clock; invalid: the current time
};

// One invoice written, as the batch window lists it.
struct WrittenInvoice {
    qint64 number = 0;
    QDate date;
    QString customerName;
    platform::Money total;
    bool sentEarlier = false;  // its delivery stamp holds "VL"
};

struct FinvoiceResult {
    bool result = false;
    QString writtenFile;   // the batch file, when at least one invoice was written
    QString filePath;      // likewise
    QString messageText;   // envelope and message of the last invoice written
    QString messages;      // the findings, each ending with CR LF
    QList<WrittenInvoice> invoices;
    QList<qint64> writtenNumbers() const;
    platform::Money batchTotal;
    FinvoiceSelection selection;  // what the batch selected
};

// Writes the batch "finvoice" + yyyymmdd + ".xml" into the company's
// e-invoice folder (the working folder when it has none, or in working-folder
// mode). The file is written beside its place and renamed into it only when
// complete, so a run that fails part-way leaves the day's earlier batch as it
// was. A missing template, a run the user abandons, or a run that wrote
// nothing answers false.
FinvoiceResult MuodostaFinvoice(platform::db::Database& db, const FinvoiceRequest& request);

}  // namespace kx::invoicing
