#pragma once

#include <QString>

namespace kx::reg {

// What a field's type code means, in one table: how a typed text is put into
// its normal form when the field is left, how the field's text enters a
// calculated field's expression, how a calculated result is written into
// it, and whether its values are dates, numbers or texts (for the row grid
// and the record search).

enum class TypeClass { Text, Number, Date };

enum class Normaliser {
    None,              // the text stays as typed
    WholeNumber,       // "N", "N0": rounded to a whole number, empty gives "0"
    Amount,            // "N1".."N6": fixed decimals
    ZeroPadded,        // "L1".."L9": padded with zeros to the code's width
    Date,              // completed date in the short date format
    Account,           // "TT": bank account in machine form
    AccountChecked,    // "T": the same check, the typed form kept
    Reference,         // "V": payment reference without blanks
    ReferenceChecked,  // "VT": the same check, the typed form kept
    IdentityCode,      // "H": personal identity code checked
    BusinessId,        // "Y": business ID (Y-tunnus) checked
    MonthYear,         // "KV": month "/" four-digit year
    YesMark,           // "YN": "X" or the empty text
};

enum class OperandKind {
    DayNumber,      // a date: days from 1 January 1900
    LeadingNumber,  // the number at the start of the text
    Amount,         // the text read as an amount
    NumericPart,    // the number from the first digit 1 to 9 on
};

enum class ResultFormat {
    Date,         // the date r days after 1 January 1900
    Reference,    // invoice reference of r (RF form when the company uses it)
    Untouched,    // the line never writes its target
    MonthYear,    // month "/" year of the date r days after 1 January 1900
    CodeText,     // the expression itself for a single token, else "#0"
    WholeNumber,  // "#0", empty for 0
    Amount,       // the code's decimals, empty when zero
    TwoDecimals,  // "#0.00", empty when zero
};

struct TypeCode {
    const char* code;  // "" for the entry of every other code
    Normaliser normaliser;
    OperandKind operand;
    ResultFormat result;
    TypeClass typeClass;
    int digits;  // decimals of amounts, width of zero-padded codes
};

// The entry of a field's tag as field validation matches it: the whole tag,
// letter case ignored, so a tag carrying anything beside its code (such as
// " KeyField") is another code; only the zero-padded codes take every tag
// that sorts between "L1" and "L9". A tag that matches no code gets the
// entry of every other code (code "").
const TypeCode& typeCodeOfTag(const QString& tag);

// The entry as calculated fields and the grids read a tag: its first two
// characters, blanks trimmed, so "N0 UpdatableKeyField" is "N0" and a
// code-list field's "C LIST" is "C".
const TypeCode& typeCodeOfField(const QString& tag);

// The tags of the record's updatable key field that take the key check.
bool isUpdatableKeyTag(const QString& tag);

}  // namespace kx::reg
