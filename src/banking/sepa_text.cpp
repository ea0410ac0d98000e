#include "banking/sepa_text.h"

#include "core/context.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/xml_text.h"

#include <QFile>
#include <QMap>
#include <mutex>

namespace kx::banking {

QString sepaElementText(const QString& text) {
    QString out = text;
    for (const QChar c : {u'<', u'>', u'\'', u'"'}) out.replace(c, u'_');
    if (out.contains(u'&')) {
        out.replace(u'&', u' ');
        out.replace(QStringLiteral("   "), QStringLiteral(" "));
        out.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    // Letters with marks keep their base letter (Ä, é, ñ), so a name or a
    // message stays readable in the banks' basic character set.
    out = out.normalized(QString::NormalizationForm_D);
    static const QString marks = QStringLiteral(" :?,.-()+/");
    QString kept;
    kept.reserve(out.size());
    for (const QChar c : out) {
        const char16_t u = c.unicode();
        const bool ascii =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (ascii || marks.contains(c)) kept += c;
    }
    return kept;
}

QString fillSepaElement(const QString& xml, const QString& placeholder, const QString& value) {
    QString carried = sepaElementText(value);
    return core::XmlKentta(xml, placeholder, carried);
}

QString runStamp(const QDateTime& now) {
    return QStringLiteral("%1").arg(now.time().msecsSinceStartOfDay() / 10, 8, 10,
                                    QLatin1Char('0'));
}

namespace {

// Institution code (the leading digits of the account part) to BIC; a
// longer code wins over a shorter one that begins it.
QMap<QString, QString> readBankCodes() {
    QMap<QString, QString> codes;
    QFile file(core::resolveFileCase(core::shippedDataFolder() +
                                     QStringLiteral("bank/pankkitunnukset.txt")));
    if (!file.open(QIODevice::ReadOnly)) return codes;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString bic = line.mid(eq + 1).trimmed().section(u' ', 0, 0);
        for (const QString& code : line.left(eq).split(u',', Qt::SkipEmptyParts)) {
            const QString range = code.trimmed();
            const qsizetype dash = range.indexOf(u'-');
            if (dash < 0) {
                codes.insert(range, bic);
                continue;
            }
            const QString first = range.left(dash);
            const QString last = range.mid(dash + 1);
            for (int n = first.toInt(); n <= last.toInt(); ++n)
                codes.insert(QStringLiteral("%1").arg(n, int(first.size()), 10, QLatin1Char('0')),
                             bic);
        }
    }
    return codes;
}

}  // namespace

QString bicOfFinnishIban(const QString& iban) {
    static std::once_flag once;
    static QMap<QString, QString> codes;
    std::call_once(once, [] { codes = readBankCodes(); });
    const QString electronic = core::ibanElectronicForm(iban);
    if (!electronic.startsWith(QStringLiteral("FI")) || electronic.size() < 7) return {};
    for (int length = 3; length >= 1; --length) {
        const auto it = codes.constFind(electronic.mid(4, length));
        if (it != codes.constEnd()) return *it;
    }
    return {};
}

}  // namespace kx::banking
