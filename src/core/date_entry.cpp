#include "core/date_entry.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QStringList>
#include <cstdlib>

namespace kx::core {

namespace {

enum class Order { DayFirst, MonthFirst, YearFirst, Other };

Order orderOf(const QString& shortDateFormat) {
    if (shortDateFormat.isEmpty()) return Order::Other;
    switch (shortDateFormat.front().toLower().unicode()) {
        case u'd':
            return Order::DayFirst;
        case u'm':
            return Order::MonthFirst;
        case u'y':
            return Order::YearFirst;
        default:
            return Order::Other;
    }
}

// The value of a part of digits; parts hold at most ten digits.
qint64 partValue(const QString& part) { return part.isEmpty() ? 0 : part.toLongLong(); }

bool inRange(qint64 value, int low, int high) { return value >= low && value <= high; }

// Expands an entry typed without separators by its length.
QString expand(const QString& entry, const QString& sep, Order order, const QDate& reference) {
    const bool yearFirst = order == Order::YearFirst;
    switch (entry.size()) {
        case 4:
            if (yearFirst) return {};
            return entry.left(2) + sep + entry.mid(2);
        case 6:
            if (yearFirst) return {};
            return entry.left(2) + sep + entry.mid(2, 2) + sep +
                   QString::number(reference.year() / 100) + entry.mid(4);
        case 8:
            if (yearFirst) return entry.left(4) + sep + entry.mid(4, 2) + sep + entry.mid(6);
            return entry.left(2) + sep + entry.mid(2, 2) + sep + entry.mid(4);
        default:
            return entry;
    }
}

QString& processReference() {
    static QString reference;  // as text, empty until the first completion
    return reference;
}

DateEntryContext userContext() {
    return {GetDateSeparator(), GetShortDateFormat(), QDate::currentDate()};
}

// The year of a date read with a format that writes two-digit years is
// taken in the reference date's century, as typed two-digit years are.
bool hasFourDigitYear(const QString& format) { return format.contains(QStringLiteral("yyyy")); }

// A date exactly as the program shows it in the short date format: the
// formats of some locales hold letters or more than one kind of separator
// ("20.12.26 г.", "20/12 2026"), which the short forms do not cover.
QDate shownDate(const QString& text, const QString& format, const QDate& reference) {
    QDate date = QDate::fromString(text, format);
    // Only the very text the format writes: the parser alone would take
    // shorter years and numbers than the format gives.
    if (!date.isValid() || date.toString(format) != text) return {};
    if (!hasFourDigitYear(format)) {
        const int year = (reference.year() / 100) * 100 + date.year() % 100;
        date = QDate(year, date.month(), date.day());
    }
    return date;
}

// Where the short date format holds blanks after its separators ("d. M.
// yyyy", "yyyy. MM. dd."), the dates the program shows hold them too: the
// blanks next to a separator are left out of the entry.
QString withoutSeparatorBlanks(const QString& text, const QString& sep, const QString& format) {
    if (!format.contains(u' ') || sep.isEmpty() || sep.contains(u' ')) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            const bool afterSeparator = QStringView(out).endsWith(sep);
            const bool beforeSeparator = QStringView(text).mid(i + 1).trimmed().startsWith(sep);
            if (afterSeparator || beforeSeparator) continue;
        }
        out += text[i];
    }
    return out;
}

// The completion of the short forms; reached is set once the entry got past
// its character checks and expansion, when text holds the expanded entry.
QString completeShortEntry(QString& text, const DateEntryContext& context, QDate& reference,
                           bool& reached) {
    const QString& sep = context.separator;
    if (sep.isEmpty() || text.size() > 10 || text.contains(sep + sep)) return {};
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, sep.size()) == sep) {
            i += sep.size();
        } else if (text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        } else {
            return {};
        }
    }

    const Order order = orderOf(context.shortDateFormat);
    QString entry = text;
    if (!entry.contains(sep)) {
        entry = expand(entry, sep, order, reference);
        if (entry.isEmpty()) return {};
    }
    entry = entry.trimmed();
    text = entry;
    reached = true;

    QStringList parts = entry.split(sep);
    while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    if (parts.isEmpty() || parts.size() > 3) return {};
    // A date order the program does not know builds no date.
    if (order == Order::Other) return entry;

    qint64 day = 0;
    qint64 month = reference.month();
    qint64 year = reference.year();
    if (parts.size() == 1) {
        day = partValue(parts[0]);
        if (!inRange(day, 1, 31)) return {};
    } else if (parts.size() == 2) {
        if (order == Order::DayFirst) {
            day = partValue(parts[0]);
            month = partValue(parts[1]);
            if (!inRange(day, 1, 31)) return {};
        } else {
            month = partValue(parts[0]);
            day = partValue(parts[1]);
            if (!inRange(month, 1, 12) || !inRange(day, 1, 31)) return {};
        }
    } else {
        const QString& yearPart = order == Order::YearFirst ? parts[0] : parts[2];
        if (yearPart.size() == 2) {
            year = (reference.year() / 100) * 100 + partValue(yearPart);
        } else if (yearPart.size() == 4) {
            year = partValue(yearPart);
        } else {
            return {};
        }
        if (order == Order::YearFirst) {
            month = partValue(parts[1]);
            day = partValue(parts[2]);
        } else if (order == Order::MonthFirst) {
            month = partValue(parts[0]);
            day = partValue(parts[1]);
        } else {
            day = partValue(parts[0]);
            month = partValue(parts[1]);
        }
    }

    // A day or month that does not exist is a typing error: carrying it
    // into the next month or year would store another date than the user
    // meant without a word.
    if (!inRange(month, 1, 12) || !inRange(day, 1, 31) || !inRange(year, 100, 9999)) return {};
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    if (!date.isValid()) return {};

    if (std::abs(date.year() - context.today.year()) <= 1) reference = date;
    return date.toString(context.shortDateFormat);
}

}  // namespace

QString completeDateEntry(QString& text, const DateEntryContext& context, QDate& reference) {
    if (!reference.isValid()) reference = context.today;
    if (text.isEmpty()) return {};
    const QString typed = text;
    QString entry = withoutSeparatorBlanks(text, context.separator, context.shortDateFormat);
    bool reached = false;
    const QString completed = completeShortEntry(entry, context, reference, reached);
    if (reached) text = entry;
    if (!completed.isEmpty() || orderOf(context.shortDateFormat) == Order::Other) return completed;

    // A date the program showed is always taken back, whatever its format
    // holds.
    const QDate shown = shownDate(typed.trimmed(), context.shortDateFormat, reference);
    if (!shown.isValid()) return {};
    text = typed.trimmed();
    if (std::abs(shown.year() - context.today.year()) <= 1) reference = shown;
    return shown.toString(context.shortDateFormat);
}

QString TaydennaPaivays(QString& text) {
    const DateEntryContext context = userContext();
    QString& stored = processReference();
    QDate reference = stored.isEmpty() ? QDate() : QDate::fromString(stored, Qt::ISODate);
    const QString result = completeDateEntry(text, context, reference);
    stored = reference.toString(Qt::ISODate);
    return result;
}

QString TaydennaPvm(QString& text) { return TaydennaPaivays(text); }

void resetDateEntryReference() { processReference().clear(); }

QDate parseDateText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QDate date = QDate::fromString(t, GetShortDateFormat());
    if (date.isValid()) return date;
    date = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (date.isValid()) return date;
    date = QDate::fromString(t.left(10), Qt::ISODate);
    if (date.isValid() && (t.size() == 10 || t[10] == u' ' || t[10] == u'T')) return date;
    return {};
}

QString PaivaysArvo(QString& text, int& errorNumber) {
    if (text.isEmpty()) return {};
    // The message names the date as it was typed: the completion gives the
    // empty text for an entry that is no date.
    QString typed = text;
    text = TaydennaPaivays(typed);
    const QDate date = parseDateText(text);
    if (date.isValid()) return date.toString(GetShortDateFormat());
    text = typed;

    errorNumber = platform::errc::TypeMismatch;
    if (englishEdition()) {
        TranslMsgBox(QStringLiteral("Date error. Please enter a valid date in short date format."),
                     platform::ui::style::Exclamation, QStringLiteral("Date check"));
    } else {
        platform::ui::MsgBox(QStringLiteral("Päiväys ") + text + QStringLiteral(" virheellinen."),
                             platform::ui::style::Exclamation,
                             QStringLiteral("Päiväyksen tarkistus"));
    }
    text.clear();
    return {};
}

QString KuukaudenNimi(int month) {
    static const char16_t* const names[12] = {u"Tammikuu", u"Helmikuu", u"Maaliskuu", u"Huhtikuu",
                                              u"Toukokuu", u"Kesäkuu",  u"Heinäkuu",  u"Elokuu",
                                              u"Syyskuu",  u"Lokakuu",  u"Marraskuu", u"Joulukuu"};
    if (month < 1 || month > 12) return {};
    const QString name = QString::fromUtf16(names[month - 1]);
    return englishEdition() ? TranslTextDev(name) : name;
}

QString KuunViimeinenPaiva(const QString& dateText) {
    if (dateText.isEmpty()) return {};
    const QDate date = parseDateText(dateText);
    if (!date.isValid()) return dateText;
    return QDate(date.year(), date.month(), date.daysInMonth())
        .toString(QStringLiteral("dd.MM.yyyy"));
}

QString KuukausiVuosi(const QString& dateText) {
    const QDate date = parseDateText(dateText);
    if (!date.isValid()) return {};
    return QString::number(date.month()) + u'/' + QString::number(date.year());
}

}  // namespace kx::core
