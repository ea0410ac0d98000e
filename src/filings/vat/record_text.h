#pragma once

// E-filing record texts: one line per field, the field code, ":" and the
// value. A record is held as rows of code, description and value, the way
// the filing windows show it; this writer turns the rows into the text that
// is sent and saved, and knows nothing of any one record.

#include "platform/money.h"

#include <QList>
#include <QString>

namespace kx::filings::vat {

struct RecordRow {
    QString code;
    QString description;
    QString value;
    bool operator==(const RecordRow&) const = default;
};
using RecordRows = QList<RecordRow>;

// An amount of a record: "#0.00" with a decimal comma, no grouping and a
// minus sign in front of a negative amount, whatever the user's locale.
QString recordAmount(platform::Money amount);

// The record text: "code:value" for each row in order, lines joined by
// lineEnd, no line break after the last. A row without a code, or without a
// value unless keepEmptyValues, gives no line.
QString recordText(const RecordRows& rows, const QString& lineEnd, bool keepEmptyValues = false);

// True when the text runs from "000:" + id to "999:1", line by line.
bool isWholeRecord(const QString& text, const QString& recordId);

// Writes a record text as a file: Windows-1252, the text's lines ended by
// CR LF, the last one too (an empty text gives an empty file); the file is
// replaced whole or left as it was.
void writeRecordFile(const QString& path, const QString& text);

// The file a window starts with: the stored name with "\" read as "/", or
// the default name; a bare name lies in the working folder.
QString recordFilePath(const QString& stored, const QString& defaultName);

}  // namespace kx::filings::vat
