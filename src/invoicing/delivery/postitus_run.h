#pragma once

// The send run of the invoice sending window: every ticked invoice becomes a
// PDF in a folder of its own run, goes to the relay as one job and is stamped
// with the route's code and the day once the relay has accepted it.

#include "invoicing/delivery/postitus_jobs.h"
#include "platform/db/database.h"
#include "runtime/send_log.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace kx::invoicing {

using runtime::SendLog;
// The invoice sending window's connection log in the working folder.
inline constexpr char kSendLogName[] = "laskujen_lahetys.log";

// One row of the window's invoice grid as the run reads it.
struct SendRow {
    bool ticked = false;  // "Lähetetään"
    QString number;       // the invoice number as the cell holds it
    QString dateText;     // as shown
    QString email;        // the recipient on the e-mail route
};

struct EmailTexts {
    QString sender;
    QString subject = QStringLiteral("Lasku: *lähettäjä* - *laskunumero* - *päiväys*");
    QString message = QStringLiteral("Lasku liitteenä");
    bool copyToSender = false;
};
// The e-mail texts of the company, kept in its "email_settings2.txt"; the
// message may run over several lines. Missing or empty values keep the
// defaults.
QString emailSettingsFile();
EmailTexts loadEmailTexts();
void saveEmailTexts(const EmailTexts& texts);

// Prints one invoice to the PDF file; false when no file was made.
using PdfMaker = std::function<bool(qint64 invoiceNumber, const QString& file)>;
// Hands one job to the relay; false with the message when it was not accepted.
using Uploader = std::function<bool(const InvoiceJob& job, QString& message)>;

struct SendRunInput {
    SendRoute route = SendRoute::Operator;
    SendingAccount account;
    QList<SendRow> rows;
    EmailTexts email;
    PdfMaker makePdf;
    Uploader upload;  // empty: Lahetys on the route with the account
    QDateTime start;  // the run's clock; invalid: now
    // Called after every row: lets the window handle its events; true when
    // "&Keskeytä lähetys" was pressed since (the flag is then cleared).
    std::function<bool()> yieldAndStopRequested;
    // Told of each accepted row (its index in rows).
    std::function<void(int row)> sent;
    // Called when the e-mail texts are refused, to bring the e-mail tab up.
    std::function<void()> showEmailTab;
};

struct SendRunResult {
    bool locked = false;  // the run went past its checks and confirmation
    int selected = 0;
    int sent = 0;
    bool finished = false;  // ended with its summary
};

// The run folder: the working folder's "pdf" folder and the start time
// "yyyymmdd_hhmmss".
QString sendRunFolder(const QDateTime& start);

// The subject with its placeholders filled in.
QString filledSubject(const QString& subject, const QString& companyName,
                      const QString& invoiceNumber, const QString& dateText);

// Computes the bank barcodes of exactly these invoices, one transaction.
void recomputeBarcodes(platform::db::Database& db, const QList<qint64>& numbers);

// Stamps one accepted invoice, in its own transaction.
void stampDelivered(platform::db::Database& db, qint64 number, const QString& stamp);

// The send run. Its questions and messages go through the prompt service;
// lock is called with true once the run starts working and with false at
// every end after that.
SendRunResult runSend(platform::db::Database& db, const SendRunInput& input, SendLog& log,
                      const std::function<void(bool)>& lock = {});

// The check of one invoice's e-invoice data: after the question, its
// findings (or that none were found) go to the log; nothing is sent.
void runCheck(platform::db::Database& db, const SendingAccount& account, const QString& number,
              SendLog& log);

}  // namespace kx::invoicing
