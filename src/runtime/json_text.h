#pragma once

#include <QString>
#include <QStringList>

namespace kx::runtime {

// Small readers of JSON answers for the e-invoice windows and the import of
// purchase invoices. (They belong with the shared text routines, but they
// stand on the JSON reader, so they live beside it.)

// The value of one key of a JSON object text, as text, cleaned at both ends
// with SiistiTeksti: a string as it is, a number as written, true/false as
// "true"/"false". The empty text on any failure: a text that is not a JSON
// object or that the reader finds truncated or malformed, a missing key, a
// null, or a value that is itself an object or an array.
QString HaeJsonKentta(const QString& jsonText, const QString& key);

// Cuts a flat JSON array of objects into the member lists of its objects:
// from the first "[" through the first "]" after it, every "[" and "]"
// removed, every "},{" made a separator and every "{" and "}" removed.
// When text remains, parts gets the pieces (from index 0); otherwise parts is
// left as it was. Made for the operators' compact answers: nested arrays or
// objects, and a brace, bracket or "|" inside a string, are not supported,
// and objects must follow each other as "},{" without blanks.
void JaaJsonTaulukko(const QString& jsonText, QStringList& parts);

}  // namespace kx::runtime
