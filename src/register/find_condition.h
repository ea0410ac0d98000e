#pragma once

// The find condition of the register windows: a column, an operator and a
// typed value. The file and server kinds apply it to the window's records
// with the value bound, never as text; the web-service peer takes SQL text,
// so for it the condition is written with the program's literal rules. One
// condition is kept for the whole program, so F3 in any register window
// repeats the last find.

#include "platform/value.h"

#include <QString>
#include <optional>

namespace kx::reg {

struct FindCondition {
    enum class Op { Equal, Like, SameDay };
    QString column;
    Op op = Op::Equal;
    platform::Value value;  // Equal: number or text; Like: the pattern; SameDay: a date
    bool operator==(const FindCondition&) const = default;
};

// The condition of the find command for a field of DAO type columnType
// (kinds 0 and 1): equality for integer, long, double and decimal columns
// (the text a plain number: digits, a leading minus, at most one "."), a
// Like pattern for text ("text*" from the beginning, "*text*" anywhere, the
// user's own pattern characters keeping their meaning), the day for a date
// in the user's format; nullopt for no search.
std::optional<FindCondition> findCondition(int columnType, const QString& column,
                                           const QString& text, bool fromStart);
// The same for the web-service kind, by the type code's first letter.
std::optional<FindCondition> webFindCondition(const QString& typeCode, const QString& column,
                                              const QString& text, bool fromStart);

// Whether a record's value meets the condition (text compared and matched
// without regard to letter case, as the database compares).
bool meetsCondition(const FindCondition& condition, const platform::Value& value);

// The condition as SQL text for the web-service peer: the column name as
// given (it comes from the definition), a text between apostrophes with
// every apostrophe doubled, a number as a plain number with ".", the Like
// wildcards of the peer ("%", "_"), a date as 'yyyy-mm-dd'.
QString webConditionText(const FindCondition& condition);

// The condition kept for F3 and Shift+F3; empty after a cancelled find.
std::optional<FindCondition>& storedFindCondition();

// A number as the criteria write one: digits, optionally a leading minus
// and at most one decimal point.
bool isPlainNumber(const QString& text);

}  // namespace kx::reg
