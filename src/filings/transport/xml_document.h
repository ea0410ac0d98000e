#pragma once

// The filing window's reading of XML texts with libxml2: no network, no
// entity substitution, no DTD loading (a message or an answer is data), and
// the small node helpers its readers share.

#include <QString>
#include <libxml/tree.h>
#include <memory>

namespace kx::filings {

using XmlDocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// nullptr inside when the text is not well-formed XML.
XmlDocPtr parseXmlText(const QString& text);

// The element's name without its prefix, and as written (with the prefix).
QString xmlLocalName(const xmlNode* node);
QString xmlQualifiedName(const xmlNode* node);

// The element's own text, entity references left out, trimmed.
QString xmlTextOf(const xmlNode* node);

// The first element at or after node among its siblings.
const xmlNode* xmlFirstElement(const xmlNode* node);

}  // namespace kx::filings
