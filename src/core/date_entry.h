#pragma once

#include <QDate>
#include <QString>

namespace kx::core {

// Completion of short date entries ("15", "1503", "15.3", "150324") into
// full dates by the locale's date order and separator. Parts an entry leaves
// out (month, year, century) come from the reference date: the last
// completed date that lay within a year of the current year, today's date
// before the first one.

// What the completion needs of its surroundings, so it can run without the
// user's locale and clock.
struct DateEntryContext {
    QString separator;        // the locale's date separator, such as "."
    QString shortDateFormat;  // the locale's short date format, such as "d.M.yyyy"
    QDate today;
};

// Completes text (written back: the entry after the expansion of the
// separator-less forms, trimmed). Returns the completed date in the short
// date format, or the empty text when the entry is no date: wrong
// characters, too long, a double separator, more than three parts, a year of
// other than two or four digits, or a day or month that does not exist
// (31.2., a 13th month, day 0). reference is the reference date, updated
// when the completed date lies within a year of today.
QString completeDateEntry(QString& text, const DateEntryContext& context, QDate& reference);

// The same with the user's locale, today's date and the process-wide
// reference date.
QString TaydennaPaivays(QString& text);
// The name the field and grid editors call.
QString TaydennaPvm(QString& text);
// Forgets the reference date, as at start (for tests).
void resetDateEntryReference();

// Completes text (written back) and returns the date in the short date
// format. When it is no date, errorNumber receives 13, the message
// "Päiväys ... virheellinen." (English edition: "Date error. ...") is
// shown, text becomes empty and the result is empty. An empty text gives
// the empty text without a message.
QString PaivaysArvo(QString& text, int& errorNumber);

// Reads a date text: the locale's short date form, "d.M.yyyy" or ISO
// "yyyy-MM-dd" (with or without a time). An invalid date when it is none.
QDate parseDateText(const QString& text);

// "Tammikuu" ... "Joulukuu" for 1..12 (English edition: through the
// developers' translator table); the empty text for any other number.
QString KuukaudenNimi(int month);

// The date as "dd.mm.yyyy" with the day replaced by the last day of its
// month; the empty text for an empty input; the input unchanged when it is
// no date.
QString KuunViimeinenPaiva(const QString& dateText);

// The month without a leading zero, "/" and the year, such as "3/2024"; the
// empty text when the input is no date.
QString KuukausiVuosi(const QString& dateText);

}  // namespace kx::core
