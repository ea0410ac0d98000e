#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace kx::platform {

// The one rule of typed numbers shared by the forms' fields and the grids'
// number cells, so that both take and refuse the same texts.

// Whether a typed number holds the thousand character where no thousands
// group stands: "11,5" or "5,00" where "," groups thousands, which a reading
// that drops the grouping would take as 115 and 500. Groups are three digits
// after the first (of one to three), up to the decimal character; a thousand
// character that is a blank is never misplaced, blanks being dropped.
bool misplacedGrouping(QStringView text, QChar decimal, QChar thousand);

// The message of a typed number refused, in the edition's language: the
// field or column by its caption ("&" taken away), the text as typed, and
// how the number is written with these characters. The Finnish edition says
// its own "Numerotieto '...' on virheellinen." and names the decimal
// separator when a grouping was the mistake.
QString numberRefusal(const QString& caption, const QString& typed, QChar decimal, QChar thousand);

}  // namespace kx::platform
