#include "core/locale_settings.h"

#include "platform/grid/grid.h"

#include <QWidget>

namespace kx::core {

namespace {
std::optional<QLocale> g_userLocale;

// The separator the short date format uses: its first character that is not
// part of a day, month or year field.
QString dateSeparatorOf(const QString& format) {
    for (QChar c : format)
        if (!c.isLetter()) return QString(c);
    return {};
}
}  // namespace

QLocale userLocale() { return g_userLocale ? *g_userLocale : QLocale::system(); }

void setUserLocale(std::optional<QLocale> locale) { g_userLocale = std::move(locale); }

QString GetLocaleString(std::uint32_t localeId, std::uint32_t item) {
    // The program only ever asks about the user's own locale.
    if (localeId != LOCALE_USER_DEFAULT) return {};
    const QLocale locale = userLocale();
    switch (item) {
        case LOCALE_SDECIMAL:
            return locale.decimalPoint();
        case LOCALE_STHOUSAND:
            return locale.groupSeparator();
        case LOCALE_SDATE:
            return dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
        case LOCALE_SSHORTDATE:
            return locale.dateFormat(QLocale::ShortFormat);
        default:
            return {};
    }
}

QString GetDateSeparator() { return GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SDATE); }
QString GetShortDateFormat() { return GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE); }
QString GetDecimalSeparator() { return GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL); }
QString GetThousandSeparator() { return GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND); }

void SetSpreadDecimalChars(QWidget* window) {
    if (!window) return;
    // findChildren walks the window's controls in creation order, as the
    // controls collection does.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        auto* grid = dynamic_cast<kx::platform::grid::NumberCharacters*>(child);
        if (!grid) continue;
        const QString decimal = GetDecimalSeparator();
        const QString thousand = GetThousandSeparator();
        // A grid needs one character of each; a locale without one falls back
        // to "." for decimals and to a separator that differs from it.
        const QChar decimalChar = decimal.isEmpty() ? QChar(u'.') : decimal[0];
        const QChar thousandChar =
            !thousand.isEmpty() ? thousand[0] : (decimalChar == u',' ? QChar(0x00A0) : QChar(u','));
        grid->setNumberCharacters(decimalChar, thousandChar);
    }
}

}  // namespace kx::core
