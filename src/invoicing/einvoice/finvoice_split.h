#pragma once

// Cutting single Finvoice messages out of a batch file, which holds them one
// after another, each normally behind its SOAP envelope.

#include <QString>
#include <QStringList>

namespace kx::invoicing {

// The two lines that make a message a document of its own that names the
// style sheet; each ends with CR LF.
QString finvoiceDocumentHeader();

// The messages of a batch text (single-byte text, one character per byte), in
// file order, from "<Finvoice" to "</Finvoice>" in any letter case. A message
// without its closing tag is not one.
QStringList finvoiceMessages(const QString& batchText);

// The invoice number of a message as a number: the leading number of its
// InvoiceNumber element (blanks skipped), 0 without one.
double messageInvoiceNumber(const QString& message);

// Writes the first message whose number equals invoiceNumber as a standalone
// document (the two header lines and the message, byte for byte, then CR LF)
// to outputFile; invoiceText receives what was written without the final line
// break, or the empty text when no message matched (nothing is written then).
void JaaFinvoiceTiedosto(const QString& batchFile, const QString& outputFile,
                         const QString& invoiceNumber, QString& invoiceText);

}  // namespace kx::invoicing
