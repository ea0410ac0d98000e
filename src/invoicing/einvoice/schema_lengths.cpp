#include "invoicing/einvoice/schema_lengths.h"

#include "banking/finvoice_definitions.h"
#include "core/xml_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

// Element name to its length, from the schema's own type names
// ("genericStringType0_35", "genericTokenType2_35"): where one name has
// several types, the shortest holds everywhere.
const QHash<QString, int>& lengths() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> out;
        QFile file(banking::finvoiceDefinitionPath(u"finvoice.xsd"_s));
        if (!file.open(QIODevice::ReadOnly)) return out;
        const QString xsd = QString::fromUtf8(file.readAll());
        static const QRegularExpression element(
            uR"re(<xs:element\s+name="(\w+)"\s+type="generic(?:String|Token|NMtoken)Type\d+_(\d+)")re"_s);
        for (auto it = element.globalMatch(xsd); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int length = m.captured(2).toInt();
            auto found = out.find(m.captured(1));
            if (found == out.end())
                out.insert(m.captured(1), length);
            else
                *found = std::min(*found, length);
        }
        return out;
    }();
    return table;
}

QString unescaped(QString text) {
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    text.replace(u"&apos;"_s, u"'"_s);
    text.replace(u"&amp;"_s, u"&"_s);
    return text;
}

// The first `length` characters of the text. The schema's lengths count
// characters, not the two halves a character beyond the basic plane takes
// in a QString: a cut between them would send half a character.
QString leftCharacters(const QString& text, int length, bool* cut) {
    qsizetype units = 0;
    for (int characters = 0; units < text.size(); ++characters) {
        if (characters == length) {
            *cut = true;
            return text.left(units);
        }
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                         text.at(units + 1).isLowSurrogate()
                     ? 2
                     : 1;
    }
    *cut = false;
    return text;
}

}  // namespace

int schemaLengthOf(const QString& element) { return lengths().value(element, 0); }

QString fittedToSchemaLengths(const QString& message) {
    static const QRegularExpression textElement(uR"re(<(\w+)(\s[^>]*)?>([^<]*)</\1>)re"_s);
    QString out;
    out.reserve(message.size());
    qsizetype from = 0;
    for (auto it = textElement.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int length = schemaLengthOf(m.captured(1));
        if (length <= 0) continue;
        const QString text = unescaped(m.captured(3));
        if (text.size() <= length) continue;
        bool tooLong = false;
        QString cut = leftCharacters(text, length, &tooLong);
        if (!tooLong) continue;
        out += QStringView(message).mid(from, m.capturedStart(3) - from);
        while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
        out += core::escapeXmlText(cut);
        from = m.capturedEnd(3);
    }
    out += QStringView(message).mid(from);
    return out;
}

}  // namespace kx::invoicing
