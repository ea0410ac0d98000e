#pragma once

#include "platform/grid/cell_format.h"
#include "platform/money.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace kx::platform::grid {

// The two characters a grid's number cells are shown and typed with.
struct NumberChars {
    QChar decimal = u'.';
    QChar thousand = u',';
};

// A number cell's text: the format's decimals, the grid's decimal character
// and, when the format groups, its thousand character.
QString formatNumber(Money value, const CellFormat& format, NumberChars chars);
// The same without grouping, as the number is edited.
QString editNumber(Money value, const CellFormat& format, NumberChars chars);
// The plain number: "." and the format's decimals, no grouping.
QString plainNumber(Money value, const CellFormat& format);

// Reads a number as typed, pasted or written into a number cell, as the
// forms' fields read one (readTypedNumber): the grid's decimal character or
// "." as decimal point, its thousand character (and a blank, when it is a
// space of some kind) as grouping where thousands groups stand, a leading
// minus; rounded once to the format's decimals, halves away from zero.
// nullopt when the text is no number.
std::optional<Money> readNumber(QStringView text, const CellFormat& format, NumberChars chars);

// Why the characters typed so far can no longer become a number of the
// format: not a number's characters, a minus where the cell takes none, or
// more decimals than the cell keeps. The editors tell the user which.
enum class NumberRefusal { None, NotNumber, Minus, Decimals };
NumberRefusal numberTypingRefusal(QStringView text, const CellFormat& format, NumberChars chars);

// Whether the characters typed so far can still become a number of the
// format (the editors refuse the others).
bool numberTypingAllowed(QStringView text, const CellFormat& format, NumberChars chars);

}  // namespace kx::platform::grid
