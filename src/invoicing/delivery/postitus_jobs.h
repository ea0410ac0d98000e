#pragma once

// The relay jobs of the invoice sending window: one invoice as one job on
// the operator route (its PDF with the Finvoice text), the print-and-mail
// route (the PDF as a letter) or the e-mail route (the PDF as an attachment),
// and how the relay's answer is read.

#include "invoicing/einvoice/finvoice_send.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kx::invoicing {

enum class SendRoute { Operator, PrintAndMail, Email };

// The route list's entry texts, in list order; the print-and-mail text is
// also that route's "job_type".
QString routeText(SendRoute route);
std::optional<SendRoute> routeOf(const QString& text);
// The delivery stamp's route code: "AX ", "PO " or "SP ".
QString routeStampCode(SendRoute route);
QString relayPath(SendRoute route);

// The account of the sending window, kept in the company's
// "kx_ohjelmat_zuzedaz.fld": the password only in protected form, and only
// when it is to be saved.
// The same account type and password protection as the e-invoice batch's.
using SendingAccount = ServiceAccount;
QString sendingAccountFile();
SendingAccount loadSendingAccount();
void saveSendingAccount(const SendingAccount& account);

// One invoice's job, as the send run hands it over.
struct InvoiceJob {
    QString pdfPath;   // empty: no PDF
    QString finvoice;  // the operator route's Finvoice text
    QString invoiceNumber;
    QString barcode;
    QString sender;
    QString copyToSender;  // "1" asks for a copy
    QString recipient;
    QString subject;
    QString message;
};

// The job body with the PDF's content already read: the route's fields in
// their order, each value plain, percent-encoded or in URL-safe Base64.
QString jobBody(SendRoute route, const SendingAccount& account, const InvoiceJob& job,
                const QByteArray& pdfContent);

// URL-safe Base64 ("+" made "-", "/" made "_"), filled with blanks as the
// relay expects, so no "=" appears.
QString urlSafeBase64(const QString& text);
QString urlSafeBase64(const QByteArray& bytes);

// The relay page's answer: accepted when its status is "success" and its
// code 200, in any order and spacing; else the relay's message.
struct RelayReply {
    bool accepted = false;
    QString message;
};
RelayReply readRelayReply(const QString& answer);
// The print-and-mail page accepts with "[status] => CO"; its whole answer is
// the message otherwise.
RelayReply readPrintAndMailReply(const QString& answer);

// The message without the operator's support sentence (from "Tukea
// osoitteesta " to its full stop, or to the end).
QString withoutSupportSentence(const QString& message);

// Stores the account, checks the e-mail job, reads the PDF and posts the job
// to the relay. True when the relay accepted it; message tells why not.
bool Lahetys(SendRoute route, const SendingAccount& account, const InvoiceJob& job,
             QString& message);

}  // namespace kx::invoicing
