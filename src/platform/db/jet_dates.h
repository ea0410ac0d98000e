#pragma once

// Dates as the program's SQL handles them: Jet's #...# literals, the ISO
// texts the databases store ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"), Jet's
// day serials, and the arithmetic of DateAdd, DateDiff, DatePart, DateSerial
// and Weekday.

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace kx::platform::db::jet {

struct JetDateTime {
    QDate date;
    int seconds = 0;  // since midnight, 0..86399

    bool isValid() const { return date.isValid(); }
    // Midnight values are written without their time, as the stored dates are.
    QString toIso() const;
    // Days since 30 December 1899 with the time as the fraction, as Jet counts.
    double toSerial() const;
    static std::optional<JetDateTime> fromSerial(double serial);
    bool operator==(const JetDateTime&) const = default;
};

// The text between the "#" signs of a Jet date literal: month/day/year (taken
// as day/month/year when the first number cannot be a month, as Jet does),
// year-month-day, two-digit years (00-29 are 2000-2029), and an optional time
// h:mm[:ss] [AM|PM]; a time alone stands on 30 December 1899. nullopt for a
// text that is not such a date or names an impossible day (#02/30/2024#).
std::optional<JetDateTime> parseDateLiteral(QStringView body);

// A date value held as text: the stored ISO forms (also with "T"), the
// Finnish d.m.yyyy and the literal forms above.
std::optional<JetDateTime> parseDateText(QStringView text);

// DateSerial: months and days outside their range carry over (month 13 is
// January of the next year, day 0 the last day of the previous month).
std::optional<JetDateTime> dateSerial(long long year, long long month, long long day);

// The interval codes of DateAdd, DateDiff and DatePart: yyyy q m y d w ww h n s.
// nullopt for an unknown interval or a result outside the date range.
std::optional<JetDateTime> dateAdd(QStringView interval, long long number, const JetDateTime& d);
std::optional<long long> dateDiff(QStringView interval, const JetDateTime& a, const JetDateTime& b,
                                  int firstDayOfWeek = 1);
std::optional<long long> datePart(QStringView interval, const JetDateTime& d,
                                  int firstDayOfWeek = 1, int firstWeekOfYear = 1);

// Weekday with 1 = Sunday by default; firstDayOfWeek 1..7 (Sunday..Saturday)
// names the day counted as 1; 0 means the Finnish week, which starts on Monday.
int weekday(const QDate& d, int firstDayOfWeek = 1);

}  // namespace kx::platform::db::jet
