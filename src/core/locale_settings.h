#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace kx::core {

// The user's locale, asked anew at every call: the system locale unless a
// locale was set with setUserLocale (tests, or a user choice).
QLocale userLocale();
void setUserLocale(std::optional<QLocale> locale);  // nullopt: the system locale again

// Locale identifiers and item codes as the program passes them.
inline constexpr std::uint32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr std::uint32_t LOCALE_SDECIMAL = 0x000E;
inline constexpr std::uint32_t LOCALE_STHOUSAND = 0x000F;
inline constexpr std::uint32_t LOCALE_SDATE = 0x001D;
inline constexpr std::uint32_t LOCALE_SSHORTDATE = 0x001F;

// The value of a locale item of the user's locale; the empty text for an
// item or locale the program does not know.
QString GetLocaleString(std::uint32_t localeId, std::uint32_t item);
QString GetDateSeparator();      // such as "."
QString GetShortDateFormat();    // such as "d.M.yyyy"
QString GetDecimalSeparator();   // such as ","
QString GetThousandSeparator();  // such as a non-breaking space

// Gives every grid of the window (every child that takes number characters)
// the first character of the decimal and thousand separators.
void SetSpreadDecimalChars(QWidget* window);

}  // namespace kx::core
