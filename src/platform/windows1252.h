#pragma once

// The Windows-1252 code page, the one single-byte code of the program: its
// own text files, the tab-separated report files and the Asc and Chr
// functions of its SQL and formulas all use this table.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace kx::platform {

// Exact Windows-1252: every byte has a character (the five bytes the code
// page leaves free map to the control characters of the same number), so
// reading and writing back gives the same bytes.
QString decodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray encodeWindows1252(const QString& text);
bool fitsWindows1252(const QString& text);

// A text file, the program's own or another program's: UTF-8 when it
// carries the byte-order mark or its bytes are UTF-8 throughout
// (Windows-1252 letters such as "ä" alone never are), Windows-1252
// otherwise. A replacement character the text itself holds is a character
// like any other.
QString decodeTextBytes(const QByteArray& bytes);
// Windows-1252, or UTF-8 with a byte-order mark when the text holds a
// character the code page lacks, so that no character is lost.
QByteArray encodeTextBytes(const QString& text);

// The code 0..255 of one character, -1 when the code page lacks it.
int windows1252Code(char32_t c);
// The character of a code 0..255.
QChar windows1252Char(int code);

}  // namespace kx::platform
