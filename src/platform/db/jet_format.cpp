#include "platform/db/jet_format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace kx::platform::db::jet {

namespace {

struct Decimal {
    bool negative = false;
    QString whole;     // no leading zeros; empty for zero
    QString fraction;  // exactly the requested decimals
    bool isZero() const {
        for (QChar c : whole)
            if (c != u'0') return false;
        for (QChar c : fraction)
            if (c != u'0') return false;
        return true;
    }
};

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
    d.whole = QString::fromLatin1(kept.data() + lead, qsizetype(size_t(point) - lead));
    d.fraction = QString::fromLatin1(kept.data() + point, qsizetype(kept.size() - size_t(point)));
    return d;
}

QString grouped(const QString& digits, const QLocale& locale) {
    QString out;
    const QString sep = locale.groupSeparator();
    out.reserve(digits.size() + digits.size() / 3 * sep.size());
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

QString customNumber(double value, const NumberSection& n, const QLocale& locale, bool showSign) {
    const std::vector<NumberFormatToken>& tokens = n.tokens;
    const bool grouping = n.grouping, percent = n.percent;
    const size_t pointAt = n.pointAt, firstPlaceholder = n.firstPlaceholder,
                 lastPlaceholder = n.lastPlaceholder;
    const int decimals = n.decimals, minDecimals = n.minDecimals, minWhole = n.minWhole;
    if (percent) value *= 100;
    Decimal d = decimalOf(value, decimals, false);
    QString whole = d.whole;
    while (whole.size() < minWhole) whole.prepend(u'0');
    QString fraction = d.fraction;
    while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);

    QString wholeText;
    if (!n.hasPlaceholders()) return n.prefix;
    const QString &prefix = n.prefix, &suffix = n.suffix;
    if (grouping) {
        wholeText = grouped(whole, locale);
    } else {
        // Literals between the whole-part placeholders keep their places,
        // filled from the right ("000-000").
        QString out;
        qsizetype next = whole.size() - 1;
        size_t end = std::min(pointAt, lastPlaceholder + 1);
        size_t leftmost = firstPlaceholder;
        for (size_t i = end; i-- > leftmost;) {
            const NumberFormatToken& t = tokens[i];
            if (t.kind == NumberFormatToken::Literal) {
                out.prepend(t.text);
            } else if (next >= 0) {
                out.prepend(whole[next--]);
            }
        }
        if (next >= 0) out.prepend(whole.left(next + 1));
        wholeText = out;
    }
    QString text;
    text.reserve(1 + prefix.size() + wholeText.size() + 1 + fraction.size() + suffix.size());
    if (showSign && d.negative && !d.isZero()) text += u'-';
    text += prefix;
    text += wholeText;
    if (pointAt < tokens.size() && decimals > 0) {
        text += locale.decimalPoint();
        text += fraction;
    } else if (pointAt < tokens.size() && pointAt < lastPlaceholder) {
        text += locale.decimalPoint();
    }
    text += suffix;
    return text;
}

QString customNumber(double value, const QString& section, const QLocale& locale, bool showSign) {
    return customNumber(value, parseNumberSection(section), locale, showSign);
}

// Formats read once per thread: a report or a query formats every row
// with the same few formats. Bounded: emptied when it grows past the few.
constexpr size_t kMaxKeptFormats = 64;

struct NumberFormat {
    QString named;                        // trimmed, lower case
    std::vector<NumberSection> sections;  // of a custom format, up to three
    std::vector<bool> empty;              // which sections are empty texts
};

const NumberFormat& numberFormat(const QString& format) {
    thread_local std::unordered_map<QString, NumberFormat> kept;
    if (const auto it = kept.find(format); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptFormats) kept.clear();
    NumberFormat f;
    f.named = format.trimmed().toLower();
    for (const QString& part : formatSections(format)) {
        f.sections.push_back(parseNumberSection(part));
        f.empty.push_back(part.isEmpty());
    }
    return kept.emplace(format, std::move(f)).first->second;
}

struct DateFormat {
    QString named;  // trimmed, lower case
    struct Token {
        QString text;
        QString lower;
        bool literal;
    };
    std::vector<Token> tokens;
    bool twelveHours = false;
};

const DateFormat& dateFormat(const QString& format) {
    thread_local std::unordered_map<QString, DateFormat> kept;
    if (const auto it = kept.find(format); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptFormats) kept.clear();
    DateFormat f;
    f.named = format.trimmed().toLower();
    for (const DateFormatToken& t : dateFormatTokens(format)) {
        f.tokens.push_back({t.text, t.text.toLower(), t.literal});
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
    QString text = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole);
    if (!d.fraction.isEmpty()) text += u'.' + d.fraction;
    double r = text.toDouble();
    return d.negative ? -r : r;
}

QString formatNumber(double value, const QString& format, const QLocale& locale) {
    const NumberFormat& f = numberFormat(format);
    const QString& named = f.named;
    if (named.isEmpty() || named == u"general number") {
        QString s = generalNumber(value);
        return s.replace(u'.', locale.decimalPoint());
    }
    if (named == u"fixed") return customNumber(value, QStringLiteral("0.00"), locale, true);
    if (named == u"standard") return customNumber(value, QStringLiteral("#,##0.00"), locale, true);
    if (named == u"percent") return customNumber(value, QStringLiteral("0.00%"), locale, true);
    if (named == u"currency") return locale.toCurrencyString(roundDecimal(value, 2, false));
    if (named == u"scientific")
        return QString::number(value, 'E', 2).replace(u'.', locale.decimalPoint());
    if (named == u"yes/no") return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (named == u"true/false")
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (named == u"on/off") return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    const std::vector<NumberSection>& parts = f.sections;
    if (parts.size() >= 3 && value == 0 && !f.empty[2])
        return customNumber(0, parts[2], locale, false);
    if (parts.size() >= 2 && value < 0 && !f.empty[1])
        return customNumber(-value, parts[1], locale, false);
    return customNumber(value, parts[0], locale, true);
}

QString formatDate(const JetDateTime& value, const QString& format, const QLocale& locale) {
    const QDate& d = value.date;
    const int h = value.seconds / 3600, n = value.seconds / 60 % 60, s = value.seconds % 60;
    const DateFormat& f = dateFormat(format);
    const QString& named = f.named;
    const auto shortDate = [&] { return locale.toString(d, QLocale::ShortFormat); };
    const auto longTime = [&] { return QStringLiteral("%1:%2:%3").arg(h).arg(pad2(n), pad2(s)); };
    if (named.isEmpty() || named == u"general date" || named == u"c")
        return value.seconds == 0 ? shortDate() : shortDate() + u' ' + longTime();
    if (named == u"short date" || named == u"ddddd") return shortDate();
    if (named == u"long date" || named == u"dddddd") return locale.toString(d, QLocale::LongFormat);
    if (named == u"medium date")
        return pad2(d.day()) + u'-' + locale.monthName(d.month(), QLocale::ShortFormat) + u'-' +
               pad2(d.year() % 100);
    if (named == u"long time" || named == u"ttttt") return longTime();
    if (named == u"short time") return pad2(h) + u':' + pad2(n);
    if (named == u"medium time")
        return pad2(h % 12 == 0 ? 12 : h % 12) + u':' + pad2(n) +
               (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));

    const int shownHour = f.twelveHours ? (h % 12 == 0 ? 12 : h % 12) : h;
    QString out;
    out.reserve(24);
    for (const DateFormat::Token& t : f.tokens) {
        if (t.literal) {
            out += t.text;
            continue;
        }
        const QString& k = t.text;
        const QString& lk = t.lower;
        if (k == u"/")
            out += dateSeparator(locale);
        else if (k == u":")
            out += u':';
        else if (k == u"d")
            appendNumber(out, d.day());
        else if (k == u"dd")
            out += pad2(d.day());
        else if (k == u"ddd")
            out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
        else if (k == u"dddd")
            out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
        else if (k == u"ddddd")
            out += shortDate();
        else if (k.startsWith(u"dddddd"))
            out += locale.toString(d, QLocale::LongFormat);
        else if (k == u"w")
            out += QString::number(weekday(d));
        else if (k == u"ww")
            out += QString::number(*datePart(u"ww", value));
        else if (k == u"m")
            appendNumber(out, d.month());
        else if (k == u"mm")
            out += pad2(d.month());
        else if (k == u"mmm")
            out += locale.monthName(d.month(), QLocale::ShortFormat);
        else if (k.startsWith(u"mmmm"))
            out += locale.monthName(d.month(), QLocale::LongFormat);
        else if (k == u"q")
            out += QString::number((d.month() - 1) / 3 + 1);
        else if (k == u"y")
            out += QString::number(d.dayOfYear());
        else if (k == u"yy")
            out += pad2(d.year() % 100);
        else if (k.startsWith(u"yyy"))
            appendNumber(out, d.year());
        else if (k == u"h")
            out += QString::number(shownHour);
        else if (k.startsWith(u"hh"))
            out += pad2(shownHour);
        else if (k == u"n")
            out += QString::number(n);
        else if (k.startsWith(u"nn"))
            out += pad2(n);
        else if (k == u"s")
            out += QString::number(s);
        else if (k.startsWith(u"ss"))
            out += pad2(s);
        else if (k.startsWith(u"ttttt"))
            out += longTime();
        else if (lk == u"am/pm" || lk == u"ampm")
            out += h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (lk == u"a/p")
            out += h < 12 ? u'A' : u'P';
        else
            out += k;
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
