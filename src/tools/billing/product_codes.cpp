#include "tools/billing/product_codes.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

bool isSpecialProductCode(const QString& code) {
    return code == u"S-VK" || code == u"S-JH" || code == u"S-KAK";
}

QString MaaritaTuotteet(QString& text, const int& count) {
    text = text.trimmed();
    QStringList parts = text.split(u' ');
    // Processing starts at the last part that carries a maintenance mark and
    // an edition; the older parts before it are only joined.
    qsizetype start = 0;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString& p = parts[i];
        if (p != u"YL" && (p.startsWith(u"YT"_s) || p.startsWith(u"YQ"_s) || p.startsWith(u"YP"_s))) {
            start = i;
            break;
        }
    }
    bool maintenance = false;
    QChar edition;
    for (qsizetype i = start; i < parts.size(); ++i) {
        QString& p = parts[i];
        if (p == u"LT" || p == u"LP" || p == u"LQ" || p == u"YL")
            p = count >= 1 && count <= 26 ? QString(QChar(u'a' + count - 1)) : QString();
        if (p.startsWith(u'Y')) {
            maintenance = true;
            p.remove(0, 1);
        }
        if (p.startsWith(u'T'))
            edition = u'T';
        else if ((p.startsWith(u'P') || p.startsWith(u'Q')) && edition.isNull())
            edition = u'P';
        if (p.startsWith(u'T') || p.startsWith(u'P') || p.startsWith(u'Q')) p.remove(0, 1);
    }
    const QString joined = parts.join(QString());
    if (isSpecialProductCode(joined)) return joined;
    QString result;
    if (maintenance) result += u'Y';
    if (!edition.isNull()) result += edition;
    for (const QChar c : kModuleReference)
        if (joined.contains(c)) result += c;
    return result;
}

QString VuosimaksuNimike(const QString& code, const QString& year, const BillingSettings& words) {
    QString edition;
    if (code.size() >= 2) {
        const QChar e = code[1];
        if (e == u'P') edition = words.editionP;
        else if (e == u'Q') edition = words.editionQ;
        else if (e == u'T') edition = words.editionT;
    }
    const QString letters = code.mid(2);
    QStringList modules;
    for (const QChar letter : u"KLPOVWJS"_s)
        if (letters.contains(letter)) modules << words.modules.value(letter);
    if (modules.isEmpty()) return {};
    const QString programs = words.programsWord + u' ';
    const QString tail = u' ' + words.annualFeeWord + u' ' + year;
    QString text = programs + modules.join(u" + "_s) + u", "_s + edition + tail;
    if (text.size() > 100) {
        QString compact = modules.join(u" + "_s);
        compact.remove(u' ');
        text = programs + compact + u' ' + edition + tail;
    }
    if (text.size() > 100) text = programs + edition + tail;
    return text;
}

}  // namespace kx::tools::billing
