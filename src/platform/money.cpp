#include "platform/money.h"

#include "platform/error.h"

#include <cmath>

namespace kx::platform {

namespace {

__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

[[noreturn]] void overflow() { throwOverflow(); }

std::int64_t checked(int128 v) {
    if (v > INT64_MAX || v < INT64_MIN) overflow();
    return static_cast<std::int64_t>(v);
}

// Divides with the named rounding; divisor non-zero.
int128 divRound(int128 n, int128 d, Rounding rounding) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    int128 q = n / d;  // truncates toward zero
    int128 r = n % d;
    if (r == 0 || rounding == Rounding::TowardZero) return q;
    int128 twice = (r < 0 ? -r : r) * 2;
    bool up = false;
    if (twice > d) {
        up = true;
    } else if (twice == d) {
        up = rounding == Rounding::HalfAwayFromZero || (q % 2 != 0);
    }
    if (up) q += (n < 0 ? -1 : 1);
    return q;
}

int128 pow10(int n) {
    int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

Money Money::fromUnits(std::int64_t units) { return Money(checked(int128(units) * kScale)); }

Money Money::fromCents(std::int64_t cents) { return Money(checked(int128(cents) * 100)); }

Money Money::fromReal(double value) {
    if (!std::isfinite(value)) overflow();
    double scaled = std::round(value * kScale);
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) overflow();
    return Money(static_cast<std::int64_t>(scaled));
}

Money Money::parsePrefix(QStringView text, qsizetype* consumed, QChar decimalPoint) {
    auto isAsciiDigit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Collect the significant digits and where the decimal point stands, so
    // that the value is read exactly, never through double.
    QString digits;
    qsizetype fracCount = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        QChar c = text[i];
        if (isAsciiDigit(c)) {
            anyDigit = true;
            if (!(digits.isEmpty() && c == u'0')) digits += c;
            if (seenPoint) ++fracCount;
        } else if (c == decimalPoint && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        if (consumed) *consumed = 0;
        return Money();
    }
    long long exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        qsizetype j = i + 1;
        bool expNeg = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            expNeg = text[j] == u'-';
            ++j;
        }
        qsizetype start = j;
        while (j < n && isAsciiDigit(text[j])) {
            if (exponent < 100000) exponent = exponent * 10 + (text[j].unicode() - '0');
            ++j;
        }
        if (j > start) {
            if (expNeg) exponent = -exponent;
            i = j;
        }
    }
    if (consumed) *consumed = i;
    if (digits.isEmpty()) return Money();

    // value * 10^4 = digits * 10^shift
    long long shift = exponent + 4 - fracCount;
    qsizetype keep = digits.size() + shift;  // digits left of the ten-thousandths point
    if (keep > 19) overflow();
    if (keep <= 0) {
        // Everything is below a ten-thousandth; only the first dropped digit
        // can round up to one.
        bool up = keep == 0 && digits[0].unicode() >= '5';
        return Money(up ? (negative ? -1 : 1) : 0);
    }
    int128 v = 0;
    for (qsizetype k = 0; k < keep; ++k)
        v = v * 10 + (k < digits.size() ? digits[k].unicode() - '0' : 0);
    if (keep < digits.size() && digits[keep].unicode() >= '5') v += 1;  // half away from zero
    if (negative) v = -v;
    return Money(checked(v));
}

std::optional<Money> Money::parse(QStringView text) {
    QString cleaned = text.trimmed().toString();
    cleaned.replace(u',', u'.');
    qsizetype used = 0;
    Money m = parsePrefix(cleaned, &used);
    if (used == 0 || used != cleaned.size()) return std::nullopt;
    return m;
}

Money Money::operator+(Money other) const {
    std::int64_t r;
    if (__builtin_add_overflow(raw_, other.raw_, &r)) overflow();
    return Money(r);
}

Money Money::operator-(Money other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(raw_, other.raw_, &r)) overflow();
    return Money(r);
}

Money Money::operator-() const {
    if (raw_ == INT64_MIN) overflow();
    return Money(-raw_);
}

Money Money::operator*(std::int64_t factor) const {
    std::int64_t r;
    if (__builtin_mul_overflow(raw_, factor, &r)) overflow();
    return Money(r);
}

Money Money::multipliedBy(Money factor, Rounding rounding) const {
    return Money(checked(divRound(int128(raw_) * factor.raw_, kScale, rounding)));
}

Money Money::percent(Money percent, Rounding rounding) const {
    return Money(checked(divRound(int128(raw_) * percent.raw_, int128(kScale) * 100, rounding)));
}

Money Money::dividedBy(std::int64_t divisor, Rounding rounding) const {
    if (divisor == 0) throw Error(11, englishTexts() ? QStringLiteral("Division by zero") : QStringLiteral("Jako nollalla"));
    return Money(checked(divRound(raw_, divisor, rounding)));
}

Money Money::dividedBy(Money divisor, Rounding rounding) const {
    if (divisor.raw_ == 0) throw Error(11, englishTexts() ? QStringLiteral("Division by zero") : QStringLiteral("Jako nollalla"));
    return Money(checked(divRound(int128(raw_) * kScale, divisor.raw_, rounding)));
}

namespace {

// value * numerator / denominator (all in ten-thousandths), rounded once to
// the decimals.
std::int64_t scaledOnce(std::int64_t value, std::int64_t numerator, std::int64_t denominator,
                        int decimals, Rounding rounding) {
    if (denominator == 0)
        throw Error(11, englishTexts() ? QStringLiteral("Division by zero")
                                       : QStringLiteral("Jako nollalla"));
    decimals = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
    const int128 unit = pow10(4 - decimals);
    return checked(
        divRound(int128(value) * numerator, int128(denominator) * unit, rounding) * unit);
}

}  // namespace

Money Money::vatInGross(Money percent, int decimals, Rounding rounding) const {
    const std::int64_t hundred = 100 * kScale;
    return Money(scaledOnce(raw_, percent.raw_, hundred + percent.raw_, decimals, rounding));
}

Money Money::netOfGross(Money percent, int decimals, Rounding rounding) const {
    const std::int64_t hundred = 100 * kScale;
    return Money(scaledOnce(raw_, hundred, hundred + percent.raw_, decimals, rounding));
}

Money Money::rounded(int decimals, Rounding rounding) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    int128 unit = pow10(4 - decimals);
    return Money(checked(divRound(raw_, unit, rounding) * unit));
}

QString Money::toText(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    int128 unit = pow10(4 - decimals);
    int128 v = divRound(raw_, unit, Rounding::HalfAwayFromZero);
    bool negative = v < 0;
    uint128 a = negative ? static_cast<uint128>(-v) : static_cast<uint128>(v);
    uint128 p = static_cast<uint128>(pow10(decimals));
    uint128 whole = a / p;
    uint128 frac = a % p;
    QString w = QString::number(static_cast<qulonglong>(whole));
    QString s = negative ? QStringLiteral("-") + w : w;
    if (decimals > 0) {
        s += u'.';
        s += QString::number(static_cast<qulonglong>(frac)).rightJustified(decimals, u'0');
    }
    return s;
}

QString Money::format(const QLocale& locale, int decimals, bool grouping) const {
    QString plain = toText(decimals);
    bool negative = plain.startsWith(u'-');
    if (negative) plain.remove(0, 1);
    qsizetype dot = plain.indexOf(u'.');
    QString whole = dot < 0 ? plain : plain.left(dot);
    QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    if (grouping) {
        QString grouped;
        const QString sep = locale.groupSeparator();
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0) grouped += sep;
            grouped += whole[i];
        }
        whole = grouped;
    }
    // A plain hyphen, as the program has always written amounts, also in Finnish.
    QString s = negative ? QStringLiteral("-") + whole : whole;
    if (!frac.isEmpty()) s += locale.decimalPoint() + frac;
    return s;
}

}  // namespace kx::platform
