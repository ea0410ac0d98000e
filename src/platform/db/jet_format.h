#pragma once

// Jet's Format function for the three kinds of value it meets in SQL:
// numbers ("0.00", "#,##0.00", "Fixed", "Standard", "Percent", ...),
// dates ("dd.mm.yyyy", "yyyymmdd", "Short Date", "mmmm yyyy", ...) and texts
// ("@", ">", "<"). Separators and names come from the locale.

#include "platform/db/jet_dates.h"
#include "platform/money.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace kx::platform::db::jet {

QString formatNumber(double value, const QString& format, const QLocale& locale);
// The same as formatNumber(value.toDouble(), format, locale), worked out on
// the amount's own digits where that gives the same text.
QString formatAmount(Money value, const QString& format, const QLocale& locale);
QString formatDate(const JetDateTime& value, const QString& format, const QLocale& locale);
QString formatText(const QString& value, const QString& format);

// Whether the format is one for dates (a named date or time format, or one
// made of d, m, y, h, n, s and the like); Format reads a text value as a date
// only with such a format.
bool isDateFormat(const QString& format);

// The sections of a format split at ";" outside quotes.
QStringList formatSections(const QString& format);

// One section of a number format read: placeholders 0 and #, the point,
// literals (quoted, after a backslash, or any other character); "," anywhere
// groups thousands and "%" shows a percentage.
struct NumberFormatToken {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};
struct NumberSection {
    std::vector<NumberFormatToken> tokens;
    bool grouping = false;
    bool percent = false;
    size_t pointAt = 0;  // the point's token, tokens.size() when none
    int decimals = 0;
    int minDecimals = 0;                               // decimals always shown (0 placeholders)
    int minWhole = 0;                                  // whole digits always shown
    size_t firstPlaceholder = 0, lastPlaceholder = 0;  // firstPlaceholder = size: none
    QString prefix, suffix;                            // literals before and after the number
    bool hasPlaceholders() const { return firstPlaceholder < tokens.size(); }
};
NumberSection parseNumberSection(const QString& section);

// A date format read into its letters (lower case: d dd ddd mm n nn yyyy
// am/pm ..., "m" after an hour or before seconds made "n" for minutes) and
// literals; "/" and ":" are the separators.
struct DateFormatToken {
    QString text;  // the format letters, or a literal
    bool literal;
};
std::vector<DateFormatToken> dateFormatTokens(const QString& format);

// Decimal rounding of the value as people read it (15 significant digits),
// so that 2.675 is 2.675 and not the binary number just below it.
// HalfEven is Round's rule, HalfAwayFromZero Format's.
double roundDecimal(double value, int decimals, bool halfEven);

}  // namespace kx::platform::db::jet
