#include "runtime/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::runtime {

QString jsonQuoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"':
                out += u"\\\""_s;
                break;
            case u'\\':
                out += u"\\\\"_s;
                break;
            case u'\b':
                out += u"\\b"_s;
                break;
            case u'\f':
                out += u"\\f"_s;
                break;
            case u'\n':
                out += u"\\n"_s;
                break;
            case u'\r':
                out += u"\\r"_s;
                break;
            case u'\t':
                out += u"\\t"_s;
                break;
            default:
                // Control characters, and the two line separators that some
                // script parsers take for line ends.
                if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                    out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
                else
                    out += c;
        }
    }
    out += u'"';
    return out;
}

JsonObjectWriter& JsonObjectWriter::text(const QString& key, const QString& value) {
    members_ << jsonQuoted(key) + u':' + jsonQuoted(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::textArray(const QString& key, const QStringList& values) {
    QStringList items;
    for (const QString& v : values) items << jsonQuoted(v);
    members_ << jsonQuoted(key) + u":["_s + items.join(u',') + u']';
    return *this;
}

QString JsonObjectWriter::toString() const { return u'{' + members_.join(u',') + u'}'; }

}  // namespace kx::runtime
