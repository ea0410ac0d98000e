#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace kx::platform::grid {

// The kinds of cell a grid offers. A digits cell takes digits and the
// separators of dates and numbers only, as the date columns are typed.
enum class CellType { Text, Number, Digits, Check, Combo, Button };

// Which characters a text cell takes.
enum class CharSet { Any, LettersAndDigits, Digits };

// The type of a cell and the options of that type. A column has one; a cell
// set on its own keeps its own until its column is set again.
struct CellFormat {
    CellType type = CellType::Text;
    // Text cells: at most this many characters, 0 for no limit.
    int maxLength = 0;
    CharSet charSet = CharSet::Any;
    // Text cells: shown against the right edge, as columns of amounts kept
    // as texts are.
    bool alignRight = false;
    // Number cells: shown with this many decimals (0 to 6; the value keeps
    // the four of Money), kept within the bounds, grouped in thousands when
    // asked.
    int decimals = 2;
    Money minimum = Money::fromUnits(-99999999999);
    Money maximum = Money::fromUnits(99999999999);
    bool grouping = false;
    // Combo cells: the items, and whether other texts may be typed.
    QStringList items;
    bool typing = false;

    bool operator==(const CellFormat&) const = default;
};

// A block of cells by its two corners; -1 in a corner's column or row means
// every column or row.
struct Block {
    int col1 = -1;
    int row1 = -1;
    int col2 = -1;
    int row2 = -1;
};

// A cell's place: columns and rows from 1, 0 the headings, -1 outside.
struct CellAddress {
    int col = -1;
    int row = -1;
    bool operator==(const CellAddress&) const = default;
};

}  // namespace kx::platform::grid
