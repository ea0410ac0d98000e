#include "invoicing/imports/import_text.h"

#include "core/date_entry.h"
#include "platform/windows1252.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing::imports {

QString decodeImportBytes(const QByteArray& bytes) { return platform::decodeTextBytes(bytes); }

QStringList importLines(const QString& text) {
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            continue;
        }
        line += c;
    }
    // A text that ends with a line end has no line after it.
    if (!line.isEmpty()) lines << line;
    return lines;
}

QString chooseSeparator(const QString& firstLine, const QString& fallback) {
    if (firstLine.contains(u'\t')) return u"\t"_s;
    if (firstLine.contains(u';')) return u";"_s;
    return fallback;
}

ReadRows readOrderRows(const QString& text) {
    ReadRows out;
    const QStringList lines = importLines(text);
    if (lines.isEmpty()) return out;
    const QString separator = chooseSeparator(lines.first(), u","_s);
    for (const QString& line : lines) {
        QStringList fields = line.split(separator);
        const bool dated = fields.size() == kOrderFields &&
                           (fields[0].isEmpty() || core::parseDateText(fields[0]).isValid());
        if (!dated) {
            ++out.skipped;
            continue;
        }
        while (fields.size() < kOrderColumns) fields << QString();
        out.rows << fields;
    }
    return out;
}

namespace {

// Other programs' customer lists begin with the names of their columns; a
// heading stored as a customer would be a customer called "Nimi".
bool isCustomerHeading(const QStringList& fields) {
    static const QStringList nameHeadings = {u"nimi"_s, u"asiakas"_s, u"asiakkaan nimi"_s,
                                             u"asiakasnimi"_s, u"name"_s};
    static const QStringList numberHeadings = {
        u"as.nro"_s, u"asnro"_s, u"as nro"_s, u"asiakasnro"_s, u"asiakasnumero"_s, u"asiakasnum"_s};
    const QString first = fields.value(0).trimmed().toLower();
    const QString number = fields.value(7).trimmed().toLower();
    return nameHeadings.contains(first) || numberHeadings.contains(number);
}

}  // namespace

ReadRows readCustomerRows(const QString& text) {
    ReadRows out;
    const QStringList lines = importLines(text);
    if (lines.isEmpty()) return out;
    const QString separator = chooseSeparator(lines.first(), QString());
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            ++out.skipped;
            continue;
        }
        QStringList fields = separator.isEmpty() ? QStringList{line} : line.split(separator);
        fields = fields.mid(0, kCustomerColumns);
        if (isCustomerHeading(fields)) {
            ++out.skipped;
            continue;
        }
        while (fields.size() < kCustomerColumns) fields << QString();
        out.rows << fields;
    }
    return out;
}

}  // namespace kx::invoicing::imports
