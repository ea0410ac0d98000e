#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace kx::platform {

// How a value is brought to fewer decimals. The rule is named where a rate,
// a percentage or a division is applied; plain sums never round.
enum class Rounding {
    HalfAwayFromZero,  // 0.125 -> 0.13, -0.125 -> -0.13
    HalfEven,          // 0.125 -> 0.12, 0.135 -> 0.14 (the run-time library's currency rounding)
    TowardZero,        // cut
};

// Amounts: a signed 64-bit count of ten-thousandths, four decimals kept, two
// shown. There is deliberately no implicit construction from floating point:
// amounts are never computed in double. Overflow throws Error 6.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static Money fromUnits(std::int64_t units);  // whole euros
    static Money fromCents(std::int64_t cents);
    // The one way in from floating point (a REAL read from a database):
    // rounds to the nearest ten-thousandth, half away from zero.
    static Money fromReal(double value);

    // Exact decimal reading, never through double: an optional sign, digits
    // with at most one "." or ",", an optional exponent. Extra decimals are
    // rounded half away from zero. nullopt when the text is not such a
    // number as a whole; overflow throws.
    static std::optional<Money> parse(QStringView text);
    // Reads the longest such number at the start of text (after the caller
    // has cleaned it); consumed receives the count of characters used (0 when
    // the text does not begin with a number, and the result is then zero).
    static Money parsePrefix(QStringView text, qsizetype* consumed = nullptr, QChar decimalPoint = u'.');

    static constexpr Money max() { return Money(INT64_MAX); }
    static constexpr Money min() { return Money(INT64_MIN); }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    Money operator*(std::int64_t factor) const;
    constexpr auto operator<=>(const Money&) const = default;

    // this * factor, both in ten-thousandths, result rounded to four decimals.
    Money multipliedBy(Money factor, Rounding rounding) const;
    // this * percent / 100, percent with up to four decimals (VAT 25.5 %).
    Money percent(Money percent, Rounding rounding) const;
    Money dividedBy(std::int64_t divisor, Rounding rounding) const;
    Money dividedBy(Money divisor, Rounding rounding) const;
    // The VAT a gross amount holds at the percent, gross * percent / (100 +
    // percent), and its net part, gross * 100 / (100 + percent): each worked
    // out exactly and rounded once to 0..4 decimals, so that 80,00 at 25,5 %
    // holds 16,25 (16,2549...) and not the 16,26 of a net first cut to four
    // decimals.
    Money vatInGross(Money percent, int decimals, Rounding rounding) const;
    Money netOfGross(Money percent, int decimals, Rounding rounding) const;
    // Rounded to 0..4 decimals.
    Money rounded(int decimals, Rounding rounding = Rounding::HalfAwayFromZero) const;

    // "-1234.5000" style with '.' and the given decimals (0..4), rounded
    // half away from zero; no grouping. For files and SQL.
    QString toText(int decimals = 2) const;
    // For people: the locale's separators; grouping gives "#,###,##0.00".
    QString format(const QLocale& locale, int decimals = 2, bool grouping = false) const;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

}  // namespace kx::platform
