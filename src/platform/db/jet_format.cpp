#include "platform/db/jet_format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace kx::platform::db::jet {

namespace {

// Digits as bytes: a formatted amount's parts fit in a string's own room,
// where a QString of each took a block of the heap.
struct Decimal {
    bool negative = false;
    std::string whole;     // no leading zeros; empty for zero
    std::string fraction;  // exactly the requested decimals
    bool isZero() const {
        for (char c : whole)
            if (c != '0') return false;
        for (char c : fraction)
            if (c != '0') return false;
        return true;
    }
};

QLatin1String latin1(const std::string& s) { return QLatin1String(s.data(), qsizetype(s.size())); }

// The locale's decimal point and thousands separator, asked of the locale
// once for the formats of a run rather than for every number.
struct Separators {
    QLocale locale;
    QString point, group;
};

const Separators& separators(const QLocale& locale) {
    thread_local Separators kept{QLocale::c(), QLocale::c().decimalPoint(),
                                 QLocale::c().groupSeparator()};
    if (!(kept.locale == locale)) kept = {locale, locale.decimalPoint(), locale.groupSeparator()};
    return kept;
}

// The value rounded to the given decimals on its 15-digit decimal form.
// Worked on bytes: every formatted amount of a report comes through here.
Decimal decimalOf(double value, int decimals, bool halfEven) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (!std::isfinite(value)) value = 0;
    const QByteArray e = QByteArray::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    std::string digits;
    digits.reserve(size_t(std::max(0, decimals)) + 40);
    digits.push_back(e[0]);
    digits.append(e.constData() + 2, 14);
    const int exponent = std::atoi(e.constData() + e.indexOf('e') + 1);
    int point = exponent + 1;  // digits before the decimal point
    // Work on a digit string long enough for the point and the decimals.
    if (point < 0) {
        digits.insert(0, size_t(-point), '0');
        point = 0;
    }
    const int keep = point + decimals;
    if (int(digits.size()) < keep + 1) digits.resize(size_t(keep) + 1, '0');
    std::string kept = digits.substr(0, size_t(keep));
    const char* rest = digits.c_str() + keep;
    bool up = false;
    if (*rest) {
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] == '5') {
            bool exactHalf = true;
            for (const char* r = rest + 1; *r; ++r)
                if (*r != '0') exactHalf = false;
            if (!exactHalf || !halfEven) {
                up = true;
            } else {
                const int last = kept.empty() ? 0 : kept.back() - '0';
                up = last % 2 == 1;
            }
        }
    }
    if (up) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[size_t(i)] == '9') {
                kept[size_t(i)] = '0';
            } else {
                ++kept[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    size_t lead = 0;
    while (lead < size_t(point) && kept[lead] == '0') ++lead;
    d.whole.assign(kept.data() + lead, size_t(point) - lead);
    d.fraction.assign(kept.data() + point, kept.size() - size_t(point));
    return d;
}

// An amount of ten-thousandths rounded half away from zero to the given
// decimals, as decimalOf gives it for the amount's double while the amount
// has at most 15 digits (which its 15-digit form then shows exactly).
Decimal decimalOfAmount(std::int64_t raw, int decimals) {
    Decimal d;
    d.negative = raw < 0;
    quint64 units = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    int scale = 4;  // decimals in units
    if (decimals < scale) {
        quint64 divisor = 1;
        for (int i = decimals; i < scale; ++i) divisor *= 10;
        const quint64 rest = units % divisor;
        units = units / divisor + (rest * 2 >= divisor ? 1 : 0);
        scale = decimals;
    }
    char digits[48];
    int n = 0;
    for (quint64 u = units; u; u /= 10) digits[n++] = char('0' + u % 10);
    while (n <= scale) digits[n++] = '0';  // a whole digit at least
    std::reverse(digits, digits + n);
    const int point = n - scale;
    int lead = 0;
    while (lead < point && digits[lead] == '0') ++lead;
    d.whole.assign(digits + lead, size_t(point - lead));
    d.fraction.assign(digits + point, size_t(scale));
    if (decimals > scale) d.fraction.append(size_t(decimals - scale), '0');
    return d;
}

QString customNumberOf(Decimal d, const NumberSection& n, const QLocale& locale, bool showSign) {
    const std::vector<NumberFormatToken>& tokens = n.tokens;
    const size_t pointAt = n.pointAt, firstPlaceholder = n.firstPlaceholder,
                 lastPlaceholder = n.lastPlaceholder;
    const int decimals = n.decimals;
    const size_t minDecimals = size_t(std::max(0, n.minDecimals)),
                 minWhole = size_t(std::max(0, n.minWhole));
    if (!n.hasPlaceholders()) return n.prefix;
    const bool negative = showSign && d.negative && !d.isZero();
    std::string& whole = d.whole;
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    std::string& fraction = d.fraction;
    while (fraction.size() > minDecimals && fraction.back() == '0') fraction.pop_back();
    const Separators& separator = separators(locale);
    const QString &prefix = n.prefix, &suffix = n.suffix;
    QString text;
    text.reserve(
        qsizetype(1 + prefix.size() + 2 * whole.size() + 1 + fraction.size() + suffix.size()));
    if (negative) text += u'-';
    text += prefix;
    if (n.grouping) {
        for (size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0) text += separator.group;
            text += QLatin1Char(whole[i]);
        }
    } else {
        // Literals between the whole-part placeholders keep their places,
        // filled from the right ("000-000").
        QString out;
        qsizetype next = qsizetype(whole.size()) - 1;
        size_t end = std::min(pointAt, lastPlaceholder + 1);
        size_t leftmost = firstPlaceholder;
        for (size_t i = end; i-- > leftmost;) {
            const NumberFormatToken& t = tokens[i];
            if (t.kind == NumberFormatToken::Literal) {
                out.prepend(t.text);
            } else if (next >= 0) {
                out.prepend(QLatin1Char(whole[size_t(next--)]));
            }
        }
        if (next >= 0) out.prepend(QLatin1String(whole.data(), next + 1));
        text += out;
    }
    if (pointAt < tokens.size() && decimals > 0) {
        text += separator.point;
        text += latin1(fraction);
    } else if (pointAt < tokens.size() && pointAt < lastPlaceholder) {
        text += separator.point;
    }
    text += suffix;
    return text;
}

QString customNumber(double value, const NumberSection& n, const QLocale& locale, bool showSign) {
    if (n.percent) value *= 100;
    return customNumberOf(decimalOf(value, n.decimals, false), n, locale, showSign);
}

QString customNumber(double value, const QString& section, const QLocale& locale, bool showSign) {
    return customNumber(value, parseNumberSection(section), locale, showSign);
}

// Formats read once per thread: a report or a query formats every row
// with the same few formats. Bounded: emptied when it grows past the few.
constexpr size_t kMaxKeptFormats = 64;

struct NumberFormat {
    // The named formats, told apart once when the format is first read:
    // a report formats every row with the same format.
    enum class Named {
        General,
        Fixed,
        Standard,
        Percent,
        Currency,
        Scientific,
        YesNo,
        TrueFalse,
        OnOff,
        Custom
    };
    Named kind = Named::Custom;
    std::vector<NumberSection> sections;  // of a custom format, up to three
    std::vector<bool> empty;              // which sections are empty texts
};

NumberFormat::Named namedNumberFormat(const QString& named) {
    using N = NumberFormat::Named;
    if (named.isEmpty() || named == u"general number") return N::General;
    if (named == u"fixed") return N::Fixed;
    if (named == u"standard") return N::Standard;
    if (named == u"percent") return N::Percent;
    if (named == u"currency") return N::Currency;
    if (named == u"scientific") return N::Scientific;
    if (named == u"yes/no") return N::YesNo;
    if (named == u"true/false") return N::TrueFalse;
    if (named == u"on/off") return N::OnOff;
    return N::Custom;
}

const NumberFormat& numberFormat(const QString& format) {
    thread_local std::unordered_map<QString, NumberFormat> kept;
    if (const auto it = kept.find(format); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptFormats) kept.clear();
    NumberFormat f;
    f.kind = namedNumberFormat(format.trimmed().toLower());
    for (const QString& part : formatSections(format)) {
        f.sections.push_back(parseNumberSection(part));
        f.empty.push_back(part.isEmpty());
    }
    return kept.emplace(format, std::move(f)).first->second;
}

struct DateFormat {
    enum class Named {
        General,
        ShortDate,
        LongDate,
        MediumDate,
        LongTime,
        ShortTime,
        MediumTime,
        Custom
    };
    Named kind = Named::Custom;
    // What a token writes, told once when the format is first read.
    enum class Part {
        Literal,
        DateSeparator,
        TimeSeparator,
        Day,
        Day2,
        DayName,
        DayNameLong,
        ShortDate,
        LongDate,
        Weekday,
        Week,
        Month,
        Month2,
        MonthName,
        MonthNameLong,
        Quarter,
        DayOfYear,
        Year2,
        Year,
        Hour,
        Hour2,
        Minute,
        Minute2,
        Second,
        Second2,
        LongTime,
        AmPm,
        AP,
        Other
    };
    struct Token {
        QString text;
        QString lower;
        bool literal;
        Part part = Part::Other;
    };
    std::vector<Token> tokens;
    bool twelveHours = false;
};

DateFormat::Named namedDateFormat(const QString& named) {
    using N = DateFormat::Named;
    if (named.isEmpty() || named == u"general date" || named == u"c") return N::General;
    if (named == u"short date" || named == u"ddddd") return N::ShortDate;
    if (named == u"long date" || named == u"dddddd") return N::LongDate;
    if (named == u"medium date") return N::MediumDate;
    if (named == u"long time" || named == u"ttttt") return N::LongTime;
    if (named == u"short time") return N::ShortTime;
    if (named == u"medium time") return N::MediumTime;
    return N::Custom;
}

DateFormat::Part datePartOf(const DateFormat::Token& t) {
    using P = DateFormat::Part;
    if (t.literal) return P::Literal;
    const QString& k = t.text;
    const QString& lk = t.lower;
    if (k == u"/") return P::DateSeparator;
    if (k == u":") return P::TimeSeparator;
    if (k == u"d") return P::Day;
    if (k == u"dd") return P::Day2;
    if (k == u"ddd") return P::DayName;
    if (k == u"dddd") return P::DayNameLong;
    if (k == u"ddddd") return P::ShortDate;
    if (k.startsWith(u"dddddd")) return P::LongDate;
    if (k == u"w") return P::Weekday;
    if (k == u"ww") return P::Week;
    if (k == u"m") return P::Month;
    if (k == u"mm") return P::Month2;
    if (k == u"mmm") return P::MonthName;
    if (k.startsWith(u"mmmm")) return P::MonthNameLong;
    if (k == u"q") return P::Quarter;
    if (k == u"y") return P::DayOfYear;
    if (k == u"yy") return P::Year2;
    if (k.startsWith(u"yyy")) return P::Year;
    if (k == u"h") return P::Hour;
    if (k.startsWith(u"hh")) return P::Hour2;
    if (k == u"n") return P::Minute;
    if (k.startsWith(u"nn")) return P::Minute2;
    if (k == u"s") return P::Second;
    if (k.startsWith(u"ss")) return P::Second2;
    if (k.startsWith(u"ttttt")) return P::LongTime;
    if (lk == u"am/pm" || lk == u"ampm") return P::AmPm;
    if (lk == u"a/p") return P::AP;
    return P::Other;
}

const DateFormat& dateFormat(const QString& format) {
    thread_local std::unordered_map<QString, DateFormat> kept;
    if (const auto it = kept.find(format); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptFormats) kept.clear();
    DateFormat f;
    f.kind = namedDateFormat(format.trimmed().toLower());
    for (const DateFormatToken& t : dateFormatTokens(format)) {
        f.tokens.push_back({t.text, t.text.toLower(), t.literal});
        f.tokens.back().part = datePartOf(f.tokens.back());
        const QString& lk = f.tokens.back().lower;
        if (!t.literal && (lk == u"am/pm" || lk == u"ampm" || lk == u"a/p")) f.twelveHours = true;
    }
    return kept.emplace(format, std::move(f)).first->second;
}

QString generalNumber(double value) {
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QChar dateSeparator(const QLocale& locale) {
    for (QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter()) return c;
    return u'.';
}

// A number appended as QString::number writes it, without a text of its own.
void appendNumber(QString& out, qint64 v) {
    char16_t buf[24];
    int n = 0;
    const bool negative = v < 0;
    quint64 u = negative ? 0 - quint64(v) : quint64(v);
    do {
        buf[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) buf[n++] = u'-';
    std::reverse(buf, buf + n);
    out.append(QStringView(buf, n));
}

// Two digits, as arg(v, 2, 10, '0') writes them; the parts of a date and
// time it gets are never negative.
QString pad2(int v) {
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + v / 10), QChar(u'0' + v % 10)};
        return QString(digits, 2);
    }
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

}  // namespace

double roundDecimal(double value, int decimals, bool halfEven) {
    if (!std::isfinite(value)) return value;
    Decimal d = decimalOf(value, decimals, halfEven);
    QString text = d.whole.empty() ? QStringLiteral("0") : QString(latin1(d.whole));
    if (!d.fraction.empty()) text += u'.' + QString(latin1(d.fraction));
    double r = text.toDouble();
    return d.negative ? -r : r;
}

QString formatNumber(double value, const QString& format, const QLocale& locale) {
    const NumberFormat& f = numberFormat(format);
    using N = NumberFormat::Named;
    switch (f.kind) {
        case N::General: {
            QString s = generalNumber(value);
            return s.replace(u'.', locale.decimalPoint());
        }
        case N::Fixed:
            return customNumber(value, QStringLiteral("0.00"), locale, true);
        case N::Standard:
            return customNumber(value, QStringLiteral("#,##0.00"), locale, true);
        case N::Percent:
            return customNumber(value, QStringLiteral("0.00%"), locale, true);
        case N::Currency:
            return locale.toCurrencyString(roundDecimal(value, 2, false));
        case N::Scientific:
            return QString::number(value, 'E', 2).replace(u'.', locale.decimalPoint());
        case N::YesNo:
            return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        case N::TrueFalse:
            return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case N::OnOff:
            return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
        case N::Custom:
            break;
    }
    const std::vector<NumberSection>& parts = f.sections;
    if (parts.size() >= 3 && value == 0 && !f.empty[2])
        return customNumber(0, parts[2], locale, false);
    if (parts.size() >= 2 && value < 0 && !f.empty[1])
        return customNumber(-value, parts[1], locale, false);
    return customNumber(value, parts[0], locale, true);
}

QString formatAmount(Money value, const QString& format, const QLocale& locale) {
    const NumberFormat& f = numberFormat(format);
    // Beyond 15 digits the double's 15-digit form, which the rounding of a
    // custom format works on, is no longer the amount's own.
    constexpr std::int64_t kExactDigits = 1000000000000000;  // 10^15
    const std::int64_t raw = value.raw();
    if (f.kind != NumberFormat::Named::Custom || raw <= -kExactDigits || raw >= kExactDigits)
        return formatNumber(value.toDouble(), format, locale);
    const std::vector<NumberSection>& parts = f.sections;
    const auto custom = [&](std::int64_t amount, const NumberSection& n, bool showSign) {
        // A percentage is worked out on the double, as formatNumber does.
        if (n.percent) return customNumber(double(amount) / Money::kScale, n, locale, showSign);
        return customNumberOf(decimalOfAmount(amount, n.decimals), n, locale, showSign);
    };
    if (parts.size() >= 3 && raw == 0 && !f.empty[2]) return custom(0, parts[2], false);
    if (parts.size() >= 2 && raw < 0 && !f.empty[1]) return custom(-raw, parts[1], false);
    return custom(raw, parts[0], true);
}

QString formatDate(const JetDateTime& value, const QString& format, const QLocale& locale) {
    const QDate& d = value.date;
    const int h = value.seconds / 3600, n = value.seconds / 60 % 60, s = value.seconds % 60;
    const DateFormat& f = dateFormat(format);
    const auto shortDate = [&] { return locale.toString(d, QLocale::ShortFormat); };
    const auto longTime = [&] { return QStringLiteral("%1:%2:%3").arg(h).arg(pad2(n), pad2(s)); };
    using N = DateFormat::Named;
    switch (f.kind) {
        case N::General:
            return value.seconds == 0 ? shortDate() : shortDate() + u' ' + longTime();
        case N::ShortDate:
            return shortDate();
        case N::LongDate:
            return locale.toString(d, QLocale::LongFormat);
        case N::MediumDate:
            return pad2(d.day()) + u'-' + locale.monthName(d.month(), QLocale::ShortFormat) + u'-' +
                   pad2(d.year() % 100);
        case N::LongTime:
            return longTime();
        case N::ShortTime:
            return pad2(h) + u':' + pad2(n);
        case N::MediumTime:
            return pad2(h % 12 == 0 ? 12 : h % 12) + u':' + pad2(n) +
                   (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
        case N::Custom:
            break;
    }

    const int shownHour = f.twelveHours ? (h % 12 == 0 ? 12 : h % 12) : h;
    QString out;
    out.reserve(24);
    using P = DateFormat::Part;
    for (const DateFormat::Token& t : f.tokens) {
        switch (t.part) {
            case P::Literal:
                out += t.text;
                break;
            case P::DateSeparator:
                out += dateSeparator(locale);
                break;
            case P::TimeSeparator:
                out += u':';
                break;
            case P::Day:
                appendNumber(out, d.day());
                break;
            case P::Day2:
                out += pad2(d.day());
                break;
            case P::DayName:
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
                break;
            case P::DayNameLong:
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
                break;
            case P::ShortDate:
                out += shortDate();
                break;
            case P::LongDate:
                out += locale.toString(d, QLocale::LongFormat);
                break;
            case P::Weekday:
                out += QString::number(weekday(d));
                break;
            case P::Week:
                out += QString::number(*datePart(u"ww", value));
                break;
            case P::Month:
                appendNumber(out, d.month());
                break;
            case P::Month2:
                out += pad2(d.month());
                break;
            case P::MonthName:
                out += locale.monthName(d.month(), QLocale::ShortFormat);
                break;
            case P::MonthNameLong:
                out += locale.monthName(d.month(), QLocale::LongFormat);
                break;
            case P::Quarter:
                out += QString::number((d.month() - 1) / 3 + 1);
                break;
            case P::DayOfYear:
                out += QString::number(d.dayOfYear());
                break;
            case P::Year2:
                out += pad2(d.year() % 100);
                break;
            case P::Year:
                appendNumber(out, d.year());
                break;
            case P::Hour:
                out += QString::number(shownHour);
                break;
            case P::Hour2:
                out += pad2(shownHour);
                break;
            case P::Minute:
                out += QString::number(n);
                break;
            case P::Minute2:
                out += pad2(n);
                break;
            case P::Second:
                out += QString::number(s);
                break;
            case P::Second2:
                out += pad2(s);
                break;
            case P::LongTime:
                out += longTime();
                break;
            case P::AmPm:
                out += h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                break;
            case P::AP:
                out += h < 12 ? u'A' : u'P';
                break;
            case P::Other:
                out += t.text;
                break;
        }
    }
    return out;
}

QString formatText(const QString& value, const QString& format) {
    QString text = value;
    if (format.contains(u'>'))
        text = text.toUpper();
    else if (format.contains(u'<'))
        text = text.toLower();
    const qsizetype at = format.count(u'@');
    if (at == 0) return text;
    QString out;
    QString padded = text.size() < at ? QString(at - text.size(), u' ') + text : text;
    qsizetype used = 0;
    bool placed = false;
    for (QChar c : format) {
        if (c == u'@') {
            if (!placed) {
                // The first @ takes whatever does not fit the others.
                qsizetype extra = padded.size() - at;
                out += padded.mid(0, extra + 1);
                used = extra + 1;
                placed = true;
            } else {
                out += padded.mid(used++, 1);
            }
        } else if (c != u'>' && c != u'<' && c != u'!') {
            out += c;
        }
    }
    return out;
}

bool isDateFormat(const QString& format) {
    const QString named = format.trimmed().toLower();
    static const QStringList names = {QStringLiteral("general date"), QStringLiteral("long date"),
                                      QStringLiteral("medium date"),  QStringLiteral("short date"),
                                      QStringLiteral("long time"),    QStringLiteral("medium time"),
                                      QStringLiteral("short time")};
    if (names.contains(named)) return true;
    static const QStringList numberNames = {
        QStringLiteral("general number"), QStringLiteral("currency"),
        QStringLiteral("fixed"),          QStringLiteral("standard"),
        QStringLiteral("percent"),        QStringLiteral("scientific"),
        QStringLiteral("yes/no"),         QStringLiteral("true/false"),
        QStringLiteral("on/off")};
    if (numberNames.contains(named)) return false;
    for (const DateFormatToken& t : dateFormatTokens(format))
        if (!t.literal && t.text != u"/" && t.text != u":") return true;
    return false;
}

}  // namespace kx::platform::db::jet
