#pragma once

// Jet's Format function for the three kinds of value it meets in SQL:
// numbers ("0.00", "#,##0.00", "Fixed", "Standard", "Percent", ...),
// dates ("dd.mm.yyyy", "yyyymmdd", "Short Date", "mmmm yyyy", ...) and texts
// ("@", ">", "<"). Separators and names come from the locale.

#include "platform/db/jet_dates.h"

#include <QLocale>
#include <QString>

namespace kx::platform::db::jet {

QString formatNumber(double value, const QString& format, const QLocale& locale);
QString formatDate(const JetDateTime& value, const QString& format, const QLocale& locale);
QString formatText(const QString& value, const QString& format);

// Whether the format is one for dates (a named date or time format, or one
// made of d, m, y, h, n, s and the like); Format reads a text value as a date
// only with such a format.
bool isDateFormat(const QString& format);

// Decimal rounding of the value as people read it (15 significant digits),
// so that 2.675 is 2.675 and not the binary number just below it.
// HalfEven is Round's rule, HalfAwayFromZero Format's.
double roundDecimal(double value, int decimals, bool halfEven);

}  // namespace kx::platform::db::jet
