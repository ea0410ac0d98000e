#pragma once

// A message to the income register is checked against the register's own
// published schema before the window shows or sends it, and a copy of what
// was built is kept in the working folder, so a refused delivery can be
// looked at and a sent one found again.

#include <QHash>
#include <QString>

#include <cstdint>

namespace kx::filings {

// The shipped schema file of the register's messages ("WageReportsToIR.xsd").
QString registerSchemaPath(const QString& schemaFile);

// The problems libxml2 finds when the message text, as the relay will sign
// it, is validated against the schema file; empty when the message is valid.
QString messageSchemaProblems(const QString& message, const QString& schemaPath);

// Writes the message to "<working folder>Tulorekisteri/<delivery id>.xml"
// (the folder made when missing), UTF-8 with its own line ends; the path
// written. An earlier copy of another text under that name is kept: the
// message then goes to the first free "<delivery id>_2.xml", "_3", ... (a
// copy of the same text is written over). Throws the program's error when
// the file cannot be written.
QString keepMessageCopy(const QString& workingFolder, const QString& deliveryId,
                        const QString& message);
// The name keepMessageCopy writes first.
QString messageCopyPath(const QString& workingFolder, const QString& deliveryId);

// What the register was sent under a delivery id: kept as
// "<working folder>Tulorekisteri/Lahetetyt/<delivery id>.xml" when the
// relay took the delivery, so that a pay changed afterwards can be told from
// one that was not. keepSentCopy writes over an earlier copy of the id.
QString sentCopyPath(const QString& workingFolder, const QString& deliveryId);
void keepSentCopy(const QString& workingFolder, const QString& deliveryId, const QString& message);
// The message the register has under the delivery id: the sent copy, or for
// a delivery sent before sent copies were kept, the copy kept of what was
// built; empty when neither is there.
QString sentMessage(const QString& workingFolder, const QString& deliveryId);

// One pay's report in a wage-report message: its ReportId and what it says
// of the pay (the lines after its ReportData to its end, trimmed, the empty
// ones dropped), so that two builds of a pay compare by their content only.
struct PayReport {
    QString reportId;
    QString content;
};
// The reports of a message by the pay id that ends each ReportId.
QHash<std::int64_t, PayReport> reportsByPay(const QString& message);

// The replacement delivery of some reports of a batch, made of the batch's
// message as just built: only the reports of the pays named, each with
// ActionCode 2 and the ReportId of the report it replaces, under the new
// delivery id. The register then replaces those reports whole and keeps
// the others of the batch as they are.
QString replacementDelivery(const QString& batchMessage, const QString& deliveryId,
                            const QHash<std::int64_t, QString>& replacedReportIds);

// The sender's business ID box is the creator and the sender of every
// delivery: the refusal that names the box, empty when the ID is usable.
QString senderIdRefusal(const QString& senderId);

}  // namespace kx::filings
