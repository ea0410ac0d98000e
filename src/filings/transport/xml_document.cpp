#include "filings/transport/xml_document.h"

#include <libxml/parser.h>

namespace kx::filings {

XmlDocPtr parseXmlText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return XmlDocPtr(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                                   "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                     &xmlFreeDoc);
}

QString xmlLocalName(const xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name));
}

QString xmlQualifiedName(const xmlNode* node) {
    if (node->ns && node->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char*>(node->ns->prefix)) + u':' +
               xmlLocalName(node);
    return xmlLocalName(node);
}

QString xmlTextOf(const xmlNode* node) {
    QByteArray text;
    for (const xmlNode* child = node->children; child; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content)
            text += reinterpret_cast<const char*>(child->content);
    return QString::fromUtf8(text).trimmed();
}

const xmlNode* xmlFirstElement(const xmlNode* node) {
    for (; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE) return node;
    return nullptr;
}

}  // namespace kx::filings
