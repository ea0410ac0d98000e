#include "platform/number_entry.h"

#include "platform/error.h"

#include <QStringList>
#include <algorithm>

namespace kx::platform {

namespace {

bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F); }

// A separator by its name where it has one: "a point", "a comma".
QString separatorName(QChar c) {
    if (c == u'.') return QStringLiteral("a point");
    if (c == u',') return QStringLiteral("a comma");
    return u'"' + QString(c) + u'"';
}

}  // namespace

bool misplacedGrouping(QStringView text, QChar decimal, QChar thousand) {
    if (isBlank(thousand) || thousand == decimal) return false;
    QStringView t = text.trimmed();
    if (!t.contains(thousand)) return false;
    const qsizetype point = t.indexOf(decimal);
    if (point >= 0) t = t.left(point);
    if (t.startsWith(u'-') || t.startsWith(u'+') || t.startsWith(QChar(0x2212))) t = t.mid(1);
    if (t.endsWith(u'-')) t.chop(1);
    const QList<QStringView> groups = t.split(thousand);
    if (groups.first().isEmpty() || groups.first().size() > 3) return true;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return true;
    return false;
}

std::optional<Money> readTypedNumber(QStringView text, int decimals, QChar decimal,
                                     QChar thousand) {
    QStringView t = text.trimmed();
    // A percentage may carry its sign ("12,5 %"), as amounts are read.
    if (t.endsWith(u'%')) t = t.chopped(1).trimmed();
    if (t.isEmpty() || misplacedGrouping(t, decimal, thousand)) return std::nullopt;
    const bool blankGroups = isBlank(thousand);
    QString whole, fraction;
    bool negative = false, point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            (point ? fraction : whole) += c;
        } else if (i == 0 && (c == u'-' || c == QChar(0x2212))) {
            negative = true;
        } else if (!point && (c == decimal || (c == u'.' && thousand != u'.'))) {
            point = true;
        } else if (!point && (c == thousand || (blankGroups && isBlank(c)))) {
            if (whole.isEmpty()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    const int kept = std::clamp(decimals, 0, 4);
    const bool up = fraction.size() > kept && fraction[kept].unicode() >= '5';
    fraction.truncate(kept);
    try {
        const std::optional<Money> cut = Money::parse(
            QString(whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + fraction + u'0');
        if (!cut) return std::nullopt;
        std::int64_t unit = 1;
        for (int i = kept; i < 4; ++i) unit *= 10;
        const Money away = up ? *cut + Money::fromRaw(unit) : *cut;
        return negative ? -away : away;
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString numberRefusal(const QString& caption, const QString& typed, QChar decimal, QChar thousand) {
    QString name = caption;
    name.remove(u'&');
    if (!englishTexts()) {
        // The Finnish edition's own text, and the decimal separator where a
        // thousands grouping was the mistake.
        QString said = QStringLiteral("Numerotieto '") + name + QStringLiteral("' on virheellinen");
        if (!misplacedGrouping(typed, decimal, thousand)) return said + u'.';
        return said + QStringLiteral(": ") + typed + QStringLiteral(" (desimaalierotin on ") +
               decimal + u')';
    }
    // The system's own "Error (caption)" first, then why.
    QString said = QStringLiteral("Error (") + name + QStringLiteral("): '") + typed +
                   QStringLiteral("' is not a number; decimals follow ") + separatorName(decimal) +
                   QStringLiteral(", as in 11") + decimal + u'5';
    if (!isBlank(thousand) && thousand != decimal)
        said += QStringLiteral(", and ") + separatorName(thousand) +
                QStringLiteral(" only separates thousands, as in 1") + thousand +
                QStringLiteral("250") + decimal + QStringLiteral("00");
    return said + u'.';
}

}  // namespace kx::platform
