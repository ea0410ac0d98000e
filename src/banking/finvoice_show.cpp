#include "banking/finvoice_show.h"

#include "banking/finvoice_definitions.h"
#include "core/files.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::banking {

QString styleSheetFor(const QString& documentPath) {
    const QString beside = core::resolveFileCase(core::KansioPolusta(documentPath) + u"Finvoice.xsl"_s);
    if (QFile::exists(beside)) return beside;
    return finvoiceDefinitionPath(u"finvoice.xsl"_s);
}

void copyStyleSheetsBeside(const QString& folder,
                           const std::function<QString(const QString& name)>& shippedPath) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const std::pair<QString, QString> sheets[] = {{u"finvoice.xsl"_s, u"Finvoice.xsl"_s},
                                                  {u"finvoice.xsd"_s, u"finvoice.xsd"_s},
                                                  {u"finvoice.css"_s, u"finvoice.css"_s}};
    for (const auto& [shipped, beside] : sheets) {
        const QString target = base + beside;
        if (QFile::exists(target)) continue;
        const QString source = shippedPath(shipped);
        if (QFile::exists(source)) QFile::copy(source, target);
    }
}

QString renderFinvoiceHtml(const QString& documentPath, QString* problem) {
    auto fail = [problem](const QString& why) {
        if (problem) *problem = why;
        return QString();
    };
    const QString sheetPath = styleSheetFor(documentPath);
    QFile sheetFile(sheetPath);
    QFile documentFile(documentPath);
    if (!sheetFile.open(QIODevice::ReadOnly)) return fail(u"Tyylitiedostoa ei löydy: "_s + sheetPath);
    if (!documentFile.open(QIODevice::ReadOnly)) return fail(u"Laskua ei löydy: "_s + documentPath);
    const QByteArray sheetBytes = sheetFile.readAll();
    const QByteArray documentBytes = documentFile.readAll();
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr sheetDoc = xmlReadMemory(sheetBytes.constData(), int(sheetBytes.size()),
                                       "finvoice.xsl", nullptr, options);
    if (!sheetDoc) return fail(u"Tyylitiedosto on virheellinen."_s);
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetDoc);  // owns sheetDoc
    if (!sheet) {
        xmlFreeDoc(sheetDoc);
        return fail(u"Tyylitiedosto on virheellinen."_s);
    }
    xmlDocPtr doc = xmlReadMemory(documentBytes.constData(), int(documentBytes.size()),
                                  "finvoice.xml", nullptr, options);
    if (!doc) {
        xsltFreeStylesheet(sheet);
        return fail(u"Lasku ei ole kelvollista XML:ää."_s);
    }
    xmlDocPtr result = xsltApplyStylesheet(sheet, doc, nullptr);
    QString html;
    if (result) {
        xmlChar* out = nullptr;
        int length = 0;
        if (xsltSaveResultToString(&out, &length, result, sheet) == 0 && out)
            html = QString::fromUtf8(reinterpret_cast<const char*>(out), length);
        xmlFree(out);
        xmlFreeDoc(result);
    }
    xmlFreeDoc(doc);
    xsltFreeStylesheet(sheet);
    if (html.isEmpty()) return fail(u"Laskua ei voitu näyttää."_s);
    return html;
}

}  // namespace kx::banking
