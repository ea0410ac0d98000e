#include "banking/payment_file_check.h"

#include "banking/schema_fault_text.h"
#include "core/context.h"
#include "core/files.h"
#include "platform/xml/schema_check.h"

#include <libxml/parser.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx::banking {

bool wellFormedXml(const QByteArray& bytes, QString* why) {
    xmlDocPtr doc =
        xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "payment.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        if (why) {
            const xmlError* e = xmlGetLastError();
            *why = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
        }
        return false;
    }
    xmlFreeDoc(doc);
    return true;
}

QString paymentSchemaPath(const QString& message) {
    return core::resolveFileCase(core::shippedDataFolder() + u"bank/"_s + message + u".xsd"_s);
}

QString paymentFileRefusal(const QByteArray& document, bool schemaToo) {
    QString why;
    if (!wellFormedXml(document, &why))
        return u"Maksutiedosto ei ole kelvollinen XML-tiedosto ("_s + why + u")."_s;
    if (!schemaToo) return {};
    // A company's own template may name another edition of the message; the
    // file is checked against the schema of the edition it names.
    static const QRegularExpression root(
        u"xmlns=\"urn:iso:std:iso:20022:tech:xsd:(pain\\.001\\.001\\.\\d\\d)\""_s);
    const QRegularExpressionMatch m = root.match(QString::fromUtf8(document.left(2000)));
    const QString message = m.hasMatch() ? m.captured(1) : QString();
    const QString path = message.isEmpty() ? QString() : paymentSchemaPath(message);
    if (path.isEmpty() || !QFile::exists(path))
        return u"Maksutiedoston sanomaa "_s +
               (message.isEmpty() ? u"(ei nimiavaruutta)"_s : message) +
               u" ei voi tarkistaa: sen skeemaa ei ole ohjelman mukana."_s;
    const platform::SchemaCheck check = platform::checkAgainstSchema(document, path);
    switch (check.outcome) {
        case platform::SchemaCheck::Outcome::Valid:
            return {};
        case platform::SchemaCheck::Outcome::SchemaUnread:
            return u"Maksutiedoston skeema "_s + path + u" on virheellinen."_s;
        case platform::SchemaCheck::Outcome::NotWellFormed:
            return u"Maksutiedosto ei ole kelvollinen XML-tiedosto."_s;
        case platform::SchemaCheck::Outcome::Invalid:
            break;
    }
    // A value the schema refuses is told once, though its pattern and its
    // type both fail.
    QStringList faults;
    for (const platform::SchemaFault& fault : check.faults) {
        const QString text =
            schemaFaultInFinnish(fault, u"tieto ei vastaa maksutiedoston rakennetta."_s);
        if (!faults.contains(text)) faults << text;
    }
    return u"Maksutiedosto ei vastaa pankin skeemaa "_s + message + u":\r\n"_s +
           faults.join(u"\r\n"_s);
}

}  // namespace kx::banking
