/*
 * Picks one invoice's message out of a batch file and saves it as an XML document of its own.
 * JaaFinvoiceTiedosto reads the file as single-byte text, has finvoiceMessages cut it up, compares
 * messageInvoiceNumber with the wanted number and writes the first match behind the document
 * header. Reading and writing use the same single-byte conversion pair, which keeps the message's
 * bytes as they were.
 */
#include "invoicing/einvoice/finvoice_split.h"

#include "banking/finvoice_encoding.h"
#include "core/error_handler.h"
#include "core/tags.h"
#include "core/text.h"
#include "platform/error.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

QString finvoiceDocumentHeader() {
    return u"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n"_s;
}

// Each search moves start past the message it found, which is what brings the loop forward;
// positions count from 1, and 0 ends it.
QStringList finvoiceMessages(const QString& batchText) {
    QStringList messages;
    int start = 1;
    for (;;) {
        const QString message =
            core::HaeTagienValista(start, batchText, u"<Finvoice"_s, u"</Finvoice>"_s);
        if (start == 0 || message.isEmpty()) break;
        messages << message;
    }
    return messages;
}

double messageInvoiceNumber(const QString& message) {
    int start = 1;
    QString number = core::HaeTagienValista(start, message, u"<InvoiceNumber>"_s,
                                            u"</InvoiceNumber>"_s);
    // The range comes back with its tags, which have to go before the number can be read from the
    // start of the text.
    number.remove(u"<InvoiceNumber>"_s);
    number.remove(u"</InvoiceNumber>"_s);
    return core::leadingNumber(number.trimmed());
}

void JaaFinvoiceTiedosto(const QString& batchFile, const QString& outputFile,
                         const QString& invoiceNumber, QString& invoiceText) {
    invoiceText.clear();
    for (;;) {
        try {
            QFile in(batchFile);
            if (!in.open(QIODevice::ReadOnly))
                throw platform::Error(53, u"Tiedostoa "_s + batchFile + u" ei löydy."_s);
            const QString batch = banking::singleByteText(in.readAll());
            const double wanted = core::leadingNumber(invoiceNumber.trimmed());
            for (const QString& message : finvoiceMessages(batch)) {
                // Compared as numbers, not as texts: "00123" in the message matches "123" asked
                // for.
                if (messageInvoiceNumber(message) != wanted) continue;
                const QString text = finvoiceDocumentHeader() + message;
                // The target is replaced only at commit, so a failed write leaves an earlier file
                // whole.
                QSaveFile out(outputFile);
                if (!out.open(QIODevice::WriteOnly) ||
                    out.write(banking::singleByteBytes(text + u"\r\n"_s)) < 0 || !out.commit())
                    throw platform::Error(75, u"Tiedostoa "_s + outputFile +
                                                  u" ei voi kirjoittaa."_s);
                invoiceText = text;
                return;
            }
            return;
        } catch (const platform::Error& error) {
            // Answer 4 reads the batch again from the start. Any other answer leaves with
            // invoiceText empty, since it is set only after the file is written.
            if (core::KasitteleVirhe(error) != 4) return;
        }
    }
}

}  // namespace kx::invoicing
