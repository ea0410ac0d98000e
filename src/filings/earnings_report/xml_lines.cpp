#include "filings/earnings_report/xml_lines.h"

#include "core/context.h"
#include "core/ini_settings.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {
const QString kCrLf = u"\r\n"_s;
}

void XmlLines::row(const QString& tag) { text_ += tag + kCrLf; }

void XmlLines::row(const QString& tag, const QString& value) {
    QString end = tag;
    end.replace(u"<"_s, u"</"_s);
    QString carried = value;
    carried.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    text_ += tag + carried + end + kCrLf;
}

QString reportSource() {
    QString path = core::IniTiedosto;
    QString section = u"Tulorekisteri"_s;
    const QString fallback = u"KALVENTO PALKAT4700"_s;
    if (path.isEmpty()) return fallback;
    const QString value = core::LueAsetus(path, section, u"Source"_s, fallback).trimmed();
    return value.isEmpty() ? fallback : value.left(30);
}

}  // namespace kx::filings
