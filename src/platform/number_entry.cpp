#include "platform/number_entry.h"

#include "platform/error.h"

#include <QStringList>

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
