#include "payroll/pay_math.h"

#include <QLocale>

namespace kx::payroll {

using platform::Money;

Money centsHalfEven(Wide num, Wide den) {
    if (den < 0) num = -num, den = -den;
    const Wide unit = den * 100;  // one cent in the fraction's terms
    Wide q = num / unit;
    Wide r = num % unit;
    if (r < 0) r += unit, q -= 1;  // floor
    const Wide twice = r * 2;
    if (twice > unit || (twice == unit && (q % 2 != 0))) q += 1;
    return Money::fromCents(static_cast<std::int64_t>(q));
}

Money percentOf(Money base, Money percent) {
    return centsHalfEven(Wide(base.raw()) * percent.raw(), Wide(100) * Money::kScale);
}

std::optional<Money> readAmount(const QString& text) {
    QString t;
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0xA0) && c != QChar(0x202F)) t += c;
    if (t.isEmpty()) return std::nullopt;
    // "1.500,00": the last separator is the decimal one.
    const qsizetype comma = t.lastIndexOf(u','), dot = t.lastIndexOf(u'.');
    if (comma >= 0 && dot >= 0) {
        const QChar grouping = comma > dot ? u'.' : u',';
        t.remove(grouping);
    }
    return Money::parse(t);
}

QString formatSum(Money value) {
    return value.format(QLocale(QLocale::Finnish, QLocale::Finland), 2, true);
}

QString formatRate(Money value) {
    QString t = value.toText(4);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t.replace(u'.', u',');
}

}  // namespace kx::payroll
