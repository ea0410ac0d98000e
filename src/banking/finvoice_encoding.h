#pragma once

// E-invoice messages travel in ISO-8859-15, the character set their XML
// declarations name. A character that set lacks is written as a numeric
// character reference, so no letter is lost or replaced by a question mark.

#include <QByteArray>
#include <QString>

namespace kx::banking {

// The text in ISO-8859-15 bytes, converted by iconv; each character the set
// lacks becomes "&#" + its code + ";".
QByteArray encodeIso885915(const QString& text);

// ISO-8859-15 bytes back into text.
QString decodeIso885915(const QByteArray& bytes);

// Bytes as single-byte text: each byte one character of the same code, so a
// batch file can be cut and written back byte for byte.
inline QString singleByteText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
inline QByteArray singleByteBytes(const QString& text) { return text.toLatin1(); }

}  // namespace kx::banking
