#pragma once

// The libxml2 check of a written XML file against its published schema.

#include "common/test_support.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace kx::test {

// Validates the bytes against the schema file; the problems found, empty
// when valid.
inline QString schemaProblemsAt(const QByteArray& bytes, const QString& schemaPath) {
    static QString collected;
    collected.clear();
    const QByteArray xsd = QFile::encodeName(schemaPath);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) return QStringLiteral("schema not read");
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "pain.xml",
                                  nullptr, XML_PARSE_NONET);
    QString result;
    if (!doc) {
        result = QStringLiteral("not well-formed");
    } else {
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(
            valid, [](void*, xmlErrorPtr e) { collected += QString::fromUtf8(e->message); },
            nullptr);
        if (xmlSchemaValidateDoc(valid, doc) != 0)
            result = collected.isEmpty() ? "invalid" : collected;
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    return result;
}

// Validates the bytes against a schema under tests/fixtures/schemas.
inline QString schemaProblems(const QByteArray& bytes, const QString& schemaFile) {
    return schemaProblemsAt(bytes, fixturePath("schemas/" + schemaFile));
}

// Validates the bytes against the pain.001.001.03 schema.
inline QString painProblems(const QByteArray& bytes) {
    return schemaProblems(bytes, QStringLiteral("iso20022/pain.001.001.03.xsd"));
}

}  // namespace kx::test
