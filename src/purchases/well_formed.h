#pragma once

// The check a SEPA file passes before its run commits anything.

#include <QByteArray>
#include <QString>

namespace kx::purchases {

// True when the bytes are a well-formed XML document; why gets the parser's
// first complaint otherwise.
bool wellFormedXml(const QByteArray& bytes, QString* why = nullptr);

}  // namespace kx::purchases
