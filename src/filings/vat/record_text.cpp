#include "filings/vat/record_text.h"

#include "core/files.h"
#include "platform/atomic_file.h"
#include "platform/windows1252.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

QString recordAmount(platform::Money amount) {
    // toText is locale-free ("-1234.50"); the tax administration reads a comma.
    return amount.toText(2).replace(u'.', u',');
}

QString recordText(const RecordRows& rows, const QString& lineEnd, bool keepEmptyValues) {
    QStringList lines;
    for (const RecordRow& row : rows) {
        if (row.code.isEmpty() || (row.value.isEmpty() && !keepEmptyValues)) continue;
        lines << row.code + u':' + row.value;
    }
    return lines.join(lineEnd);
}

bool isWholeRecord(const QString& text, const QString& recordId) {
    QStringList lines = QString(text).remove(u'\r').split(u'\n');
    return lines.size() >= 2 && lines.first() == u"000:"_s + recordId && lines.last() == u"999:1";
}

void writeRecordFile(const QString& path, const QString& text) {
    if (text.isEmpty()) {
        platform::writeFileAtomically(path, QByteArray());
        return;
    }
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    platform::writeFileAtomically(path, platform::encodeWindows1252(lines + u"\r\n"_s));
}

QString recordFilePath(const QString& stored, const QString& defaultName) {
    QString name = stored.trimmed();
    name.replace(u'\\', u'/');
    return core::TyoPolku(name.isEmpty() ? defaultName : name);
}

}  // namespace kx::filings::vat
