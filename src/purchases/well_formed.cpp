#include "purchases/well_formed.h"

#include <libxml/parser.h>

namespace kx::purchases {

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

}  // namespace kx::purchases
