#pragma once

// The readers of the import windows: text in, grid rows and the count of
// lines passed over out. They open no file and ask nothing; the windows read
// the file or the clipboard and show what comes back.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::invoicing::imports {

// An import file's text: UTF-8 when it begins with the byte-order mark or
// its bytes are UTF-8 throughout, Windows-1252 otherwise.
QString decodeImportBytes(const QByteArray& bytes);

// The lines of a text: CR LF, a lone LF and a lone CR each end a line. A
// line end at the very end gives no extra, empty line.
QStringList importLines(const QString& text);

// The separator that serves a whole text, chosen from its first line: TAB
// when it holds one, otherwise ";" when it holds one, otherwise fallback.
QString chooseSeparator(const QString& firstLine, const QString& fallback);

struct ReadRows {
    QList<QStringList> rows;  // each as wide as its grid
    int skipped = 0;          // lines that gave no row (blank lines included)
};

// The order rows of the order import window, 15 texts each: a line is an
// order row when it has exactly 13 fields and its first field is empty or
// a date. Fields go unchanged into columns 1 to 13; 14 and 15 stay empty.
inline constexpr int kOrderFields = 13;
inline constexpr int kOrderColumns = 15;
ReadRows readOrderRows(const QString& text);

// The customer rows of the customer import window, 12 texts each: every
// line that holds a character is a row, its fields from column 1 on (those
// after the twelfth dropped). Without a TAB or ";" in the first line a whole
// line goes into column 1. A heading line (its first field a name heading
// such as "Nimi", or its customer-number field a heading such as "As.nro")
// gives no row.
inline constexpr int kCustomerColumns = 12;
ReadRows readCustomerRows(const QString& text);

}  // namespace kx::invoicing::imports
