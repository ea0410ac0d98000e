#include "platform/xml/schema_check.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace kx::platform {

namespace {

void collect(void* context, xmlErrorPtr error) {
    if (!error) return;
    SchemaFault fault;
    fault.line = error->line;
    fault.code = error->code;
    fault.message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    if (error->node && static_cast<xmlNodePtr>(error->node)->type == XML_ELEMENT_NODE)
        fault.element = QString::fromUtf8(
            reinterpret_cast<const char*>(static_cast<xmlNodePtr>(error->node)->name));
    static_cast<QList<SchemaFault>*>(context)->append(fault);
}

// A batch checks many messages against one schema: it is parsed once. A
// schema that cannot be read is tried again next time.
xmlSchemaPtr schemaAt(const QString& path, QList<SchemaFault>& faults) {
    static QMutex mutex;
    static QHash<QString, xmlSchemaPtr> schemas;
    QMutexLocker lock(&mutex);
    if (const auto it = schemas.constFind(path); it != schemas.constEnd()) return it.value();
    if (!QFile::exists(path)) return nullptr;
    const QByteArray file = QFile::encodeName(path);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(file.constData());
    xmlSchemaSetParserStructuredErrors(parser, collect, &faults);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema) schemas.insert(path, schema);
    return schema;
}

}  // namespace

SchemaCheck checkAgainstSchema(const QByteArray& document, const QString& schemaPath) {
    SchemaCheck check;
    xmlSchemaPtr schema = schemaAt(schemaPath, check.faults);
    if (!schema) return check;
    check.faults.clear();
    xmlDocPtr doc = xmlReadMemory(document.constData(), int(document.size()), "document.xml",
                                  nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        check.outcome = SchemaCheck::Outcome::NotWellFormed;
        return check;
    }
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, collect, &check.faults);
    const int rc = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    check.outcome = rc == 0 ? SchemaCheck::Outcome::Valid : SchemaCheck::Outcome::Invalid;
    return check;
}

}  // namespace kx::platform
