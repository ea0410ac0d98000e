#pragma once

#include "platform/money.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace kx::platform {

// The one rule of typed numbers shared by the forms' fields and the grids'
// number cells, so that both take and refuse the same texts.

// Whether a typed number holds the thousand character where no thousands
// group stands: "11,5" or "5,00" where "," groups thousands, which a reading
// that drops the grouping would take as 115 and 500. Groups are three digits
// after the first (of one to three), up to the decimal character; a thousand
// character that is a blank is never misplaced, blanks being dropped.
bool misplacedGrouping(QStringView text, QChar decimal, QChar thousand);

// The one reading of a number typed or pasted into a field or a grid's
// number cell. Taken: a leading minus, digits grouped by the thousand
// character (by any blank when that is a blank) before the decimal
// character, or before "." where "." does not group, the decimals, and a
// percent sign after them.
// Anything else is no number: a plus sign, a trailing minus ("10-"), an
// exponent, a blank where blanks do not group, grouping after the decimals
// ("2.1,35") or where no thousands group stands. The value is rounded once,
// from the text as typed, to the decimals asked (at most the four an amount
// keeps), halves away from zero as amounts are shown: 0,125031 gives 0,13
// and 2,005 gives 2,01. nullopt for no number, or one beyond an amount's range.
std::optional<Money> readTypedNumber(QStringView text, int decimals, QChar decimal, QChar thousand);

// The message of a typed number refused, in the edition's language: the
// field or column by its caption ("&" taken away), the text as typed, and
// how the number is written with these characters. The Finnish edition says
// its own "Numerotieto '...' on virheellinen." and names the decimal
// separator when a grouping was the mistake.
QString numberRefusal(const QString& caption, const QString& typed, QChar decimal, QChar thousand);

}  // namespace kx::platform
