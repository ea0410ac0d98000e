#pragma once

// The check every payment file passes before its run books anything: a file
// the bank would refuse is not written, and nothing is booked paid for it.

#include <QByteArray>
#include <QString>

namespace kx::banking {

// True when the bytes are a well-formed XML document; why gets the parser's
// first complaint otherwise.
bool wellFormedXml(const QByteArray& bytes, QString* why = nullptr);

// Where the shipped schema of a payment file's message lives
// ("pain.001.001.03" gives data/bank/pain.001.001.03.xsd).
QString paymentSchemaPath(const QString& message);

// Why the bank would refuse the credit-transfer file: it is no well-formed
// XML, its namespace names no payment message we ship the schema of, or the
// schema finds faults, each told with its element, line and refused value.
// The empty text for a file its schema accepts. A file of no payment (the
// header and the footer only, which the schema does not take) carries
// nothing to refuse and is checked as XML only, without schemaToo.
QString paymentFileRefusal(const QByteArray& document, bool schemaToo = true);

}  // namespace kx::banking
