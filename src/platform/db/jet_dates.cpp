#include "platform/db/jet_dates.h"

#include <QStringList>
#include <cmath>

namespace kx::platform::db::jet {

namespace {

const QDate kSerialBase(1899, 12, 30);
constexpr int kDaySeconds = 86400;

bool inRange(const QDate& d) { return d.isValid() && d.year() >= 100 && d.year() <= 9999; }

std::optional<int> toInt(QStringView s) {
    if (s.isEmpty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

int windowYear(int year, qsizetype digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// h[:mm[:ss[.fff]]] [AM|PM]
std::optional<int> parseTime(QStringView text) {
    QString t = text.trimmed().toString().toUpper();
    int addHours = -1;  // -1: 24-hour clock
    if (t.endsWith(u"AM") || t.endsWith(u"PM")) {
        addHours = t.endsWith(u"PM") ? 12 : 0;
        t.chop(2);
        t = t.trimmed();
    }
    const QStringList parts = t.split(u':');
    if (parts.size() > 3 || (parts.size() == 1 && addHours < 0)) return std::nullopt;
    QString secondsText = parts.size() == 3 ? parts[2] : QStringLiteral("0");
    qsizetype dot = secondsText.indexOf(u'.');
    if (dot >= 0) {
        if (!toInt(QStringView(secondsText).mid(dot + 1))) return std::nullopt;
        secondsText.truncate(dot);  // Jet keeps whole seconds
    }
    auto h = toInt(parts[0]);
    auto m = parts.size() >= 2 ? toInt(parts[1]) : std::optional<int>(0);
    auto s = toInt(secondsText);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    int hour = *h;
    if (addHours >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + addHours;
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + *m * 60 + *s;
}

// m/d/y, y-m-d, m-d-y, m/d, with "/" or "-" between.
std::optional<QDate> parseLiteralDate(QStringView text) {
    QChar sep = text.contains(u'/') ? u'/' : u'-';
    const QList<QStringView> parts = text.split(sep);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    std::optional<int> n[3];
    for (qsizetype i = 0; i < parts.size(); ++i) {
        n[i] = toInt(parts[i]);
        if (!n[i]) return std::nullopt;
    }
    int year, month, day;
    if (parts.size() == 3 && parts[0].size() >= 3) {
        year = *n[0];
        month = *n[1];
        day = *n[2];
    } else if (parts.size() == 3) {
        month = *n[0];
        day = *n[1];
        year = windowYear(*n[2], parts[2].size());
        if (month > 12 && day <= 12) std::swap(month, day);
    } else if (parts[1].size() >= 3) {  // month/year
        month = *n[0];
        day = 1;
        year = *n[1];
    } else {  // month/day of the current year
        month = *n[0];
        day = *n[1];
        year = QDate::currentDate().year();
        if (month > 12 && day <= 12) std::swap(month, day);
    }
    QDate d(year, month, day);
    if (!inRange(d)) return std::nullopt;
    return d;
}

std::optional<QDate> parseFinnishDate(QStringView text) {
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 3) return std::nullopt;
    auto d = toInt(parts[0]), m = toInt(parts[1]), y = toInt(parts[2]);
    if (!d || !m || !y) return std::nullopt;
    QDate date(windowYear(*y, parts[2].size()), *m, *d);
    if (!inRange(date)) return std::nullopt;
    return date;
}

std::optional<JetDateTime> parseWith(QStringView text, bool finnishDots) {
    QString t = text.trimmed().toString();
    if (t.isEmpty()) return std::nullopt;
    // ISO with "T" between date and time.
    if (t.size() > 10 && t[10] == u'T' && t[4] == u'-') t[10] = u' ';
    qsizetype blank = t.indexOf(u' ');
    QStringView first = blank < 0 ? QStringView(t) : QStringView(t).left(blank);
    QStringView rest = blank < 0 ? QStringView() : QStringView(t).mid(blank + 1).trimmed();
    bool firstIsTime = first.contains(u':') || (rest.compare(u"AM", Qt::CaseInsensitive) == 0 ||
                                                rest.compare(u"PM", Qt::CaseInsensitive) == 0);
    if (firstIsTime) {
        auto secs = parseTime(t);
        if (!secs) return std::nullopt;
        return JetDateTime{kSerialBase, *secs};
    }
    std::optional<QDate> d =
        finnishDots && first.contains(u'.') ? parseFinnishDate(first) : parseLiteralDate(first);
    if (!d) return std::nullopt;
    int secs = 0;
    if (!rest.isEmpty()) {
        auto s = parseTime(rest);
        if (!s) return std::nullopt;
        secs = *s;
    }
    return JetDateTime{*d, secs};
}

JetDateTime fromTotalSeconds(const QDate& day0, long long totalSeconds) {
    long long days = totalSeconds / kDaySeconds;
    long long secs = totalSeconds % kDaySeconds;
    if (secs < 0) {
        secs += kDaySeconds;
        --days;
    }
    return {day0.addDays(days), int(secs)};
}

QString intervalKey(QStringView interval) { return interval.trimmed().toString().toLower(); }

QDate weekStart(const QDate& d, int firstDayOfWeek) {
    return d.addDays(-(weekday(d, firstDayOfWeek) - 1));
}

QDate firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear) {
    QDate jan1(year, 1, 1);
    int wd = weekday(jan1, firstDayOfWeek);
    switch (firstWeekOfYear) {
        case 2:
            return wd <= 4 ? jan1.addDays(-(wd - 1)) : jan1.addDays(8 - wd);
        case 3:
            return wd == 1 ? jan1 : jan1.addDays(8 - wd);
        default:
            return jan1.addDays(-(wd - 1));
    }
}

}  // namespace

QString JetDateTime::toIso() const {
    QString s;
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (date.isValid() && y >= 1 && y <= 9999) {
        // Written out digit by digit: the date's own text goes through the
        // locale's formatting machinery for the same four, two and two digits.
        const char16_t digits[10] = {char16_t(u'0' + y / 1000),
                                     char16_t(u'0' + y / 100 % 10),
                                     char16_t(u'0' + y / 10 % 10),
                                     char16_t(u'0' + y % 10),
                                     u'-',
                                     char16_t(u'0' + m / 10),
                                     char16_t(u'0' + m % 10),
                                     u'-',
                                     char16_t(u'0' + d / 10),
                                     char16_t(u'0' + d % 10)};
        s = QString(reinterpret_cast<const QChar*>(digits), 10);
    } else {
        s = date.toString(u"yyyy-MM-dd");
    }
    if (seconds != 0) {
        s += QStringLiteral(" %1:%2:%3")
                 .arg(seconds / 3600, 2, 10, QChar(u'0'))
                 .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                 .arg(seconds % 60, 2, 10, QChar(u'0'));
    }
    return s;
}

double JetDateTime::toSerial() const {
    double days = double(kSerialBase.daysTo(date));
    double fraction = double(seconds) / kDaySeconds;
    // Jet's serials before the base keep a positive time fraction.
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<JetDateTime> JetDateTime::fromSerial(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return std::nullopt;
    double whole = std::trunc(serial);
    long long secs = std::llround(std::fabs(serial - whole) * kDaySeconds);
    long long days = static_cast<long long>(whole);
    if (secs >= kDaySeconds) {
        secs -= kDaySeconds;
        days += serial < 0 ? -1 : 1;
    }
    JetDateTime d{kSerialBase.addDays(days), int(secs)};
    if (!inRange(d.date)) return std::nullopt;
    return d;
}

std::optional<JetDateTime> parseDateLiteral(QStringView body) { return parseWith(body, false); }

std::optional<JetDateTime> parseDateText(QStringView text) { return parseWith(text, true); }

std::optional<JetDateTime> dateSerial(long long year, long long month, long long day) {
    if (year >= 0 && year < 100) year = windowYear(int(year), 2);
    if (std::llabs(year) > 100000 || std::llabs(month) > 1200000 || std::llabs(day) > 4000000)
        return std::nullopt;
    long long months = year * 12 + (month - 1);
    long long y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    long long m = months - y * 12 + 1;
    QDate first(int(y), int(m), 1);
    if (!first.isValid()) return std::nullopt;
    QDate d = first.addDays(day - 1);
    if (!inRange(d)) return std::nullopt;
    return JetDateTime{d, 0};
}

std::optional<JetDateTime> dateAdd(QStringView interval, long long number, const JetDateTime& d) {
    const QString key = intervalKey(interval);
    JetDateTime r = d;
    if (std::llabs(number) > 10000000000LL) return std::nullopt;
    if (key == u"yyyy") {
        if (std::llabs(number) > 10000) return std::nullopt;
        r.date = d.date.addYears(int(number));
    } else if (key == u"q" || key == u"m") {
        long long months = key == u"q" ? number * 3 : number;
        if (std::llabs(months) > 120000) return std::nullopt;
        r.date = d.date.addMonths(int(months));
    } else if (key == u"y" || key == u"d" || key == u"w") {
        r.date = d.date.addDays(number);
    } else if (key == u"ww") {
        r.date = d.date.addDays(number * 7);
    } else if (key == u"h" || key == u"n" || key == u"s") {
        long long unit = key == u"h" ? 3600 : key == u"n" ? 60 : 1;
        r = fromTotalSeconds(d.date, d.seconds + number * unit);
    } else {
        return std::nullopt;
    }
    if (!inRange(r.date)) return std::nullopt;
    return r;
}

std::optional<long long> dateDiff(QStringView interval, const JetDateTime& a, const JetDateTime& b,
                                  int firstDayOfWeek) {
    const QString key = intervalKey(interval);
    const long long days = a.date.daysTo(b.date);
    if (key == u"yyyy") return b.date.year() - a.date.year();
    if (key == u"q")
        return (b.date.year() * 4LL + (b.date.month() - 1) / 3) -
               (a.date.year() * 4LL + (a.date.month() - 1) / 3);
    if (key == u"m")
        return (b.date.year() * 12LL + b.date.month()) - (a.date.year() * 12LL + a.date.month());
    if (key == u"y" || key == u"d") return days;
    if (key == u"w") return days / 7;
    if (key == u"ww")
        return weekStart(a.date, firstDayOfWeek).daysTo(weekStart(b.date, firstDayOfWeek)) / 7;
    if (key == u"h") return days * 24 + b.seconds / 3600 - a.seconds / 3600;
    if (key == u"n") return days * 1440 + b.seconds / 60 - a.seconds / 60;
    if (key == u"s") return days * kDaySeconds + b.seconds - a.seconds;
    return std::nullopt;
}

std::optional<long long> datePart(QStringView interval, const JetDateTime& d, int firstDayOfWeek,
                                  int firstWeekOfYear) {
    const QString key = intervalKey(interval);
    if (key == u"yyyy") return d.date.year();
    if (key == u"q") return (d.date.month() - 1) / 3 + 1;
    if (key == u"m") return d.date.month();
    if (key == u"y") return d.date.dayOfYear();
    if (key == u"d") return d.date.day();
    if (key == u"w") return weekday(d.date, firstDayOfWeek);
    if (key == u"ww") {
        int year = d.date.year();
        QDate start = firstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
        QDate next = firstWeekStart(year + 1, firstDayOfWeek, firstWeekOfYear);
        if (firstWeekOfYear != 1 && d.date >= next) return 1;
        if (d.date < start) start = firstWeekStart(year - 1, firstDayOfWeek, firstWeekOfYear);
        return start.daysTo(d.date) / 7 + 1;
    }
    if (key == u"h") return d.seconds / 3600;
    if (key == u"n") return d.seconds / 60 % 60;
    if (key == u"s") return d.seconds % 60;
    return std::nullopt;
}

int weekday(const QDate& d, int firstDayOfWeek) {
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) firstDayOfWeek = 2;  // Monday
    int sundayBased = d.dayOfWeek() % 7 + 1;                           // Sunday 1 .. Saturday 7
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

}  // namespace kx::platform::db::jet
