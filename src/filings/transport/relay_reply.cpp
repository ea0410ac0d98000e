#include "filings/transport/relay_reply.h"

#include "filings/transport/xml_document.h"

namespace kx::filings {

namespace {

using DocPtr = XmlDocPtr;

QString localName(const xmlNode* node) { return xmlLocalName(node); }
QString textOf(const xmlNode* node) { return xmlTextOf(node); }
const xmlNode* firstElement(const xmlNode* node) { return xmlFirstElement(node); }

// Pairs each ErrorCode with the ErrorMessage after it, in document order,
// under one element.
struct Walker {
    RelayReply& reply;
    ReplyItem* item = nullptr;   // inside an item of InvalidItems
    bool inInvalid = false;
    bool inValid = false;
    bool inDeliveryErrors = false;

    QList<ReplyError>& errorList() {
        if (item)
            return item->errors;
        return reply.errors;
    }

    void walk(const xmlNode* node) {
        for (const xmlNode* child = firstElement(node); child; child = firstElement(child->next))
            visit(child);
    }

    void visit(const xmlNode* node) {
        const QString name = localName(node);
        if (name == u"Signature")
            return;
        if (name == u"DeliveryDataStatus") {
            if (!statusSeen) {
                reply.status = textOf(node);
                statusSeen = true;
            }
            return;
        }
        if (name == u"faultcode") {
            reply.faultCode = textOf(node);
            return;
        }
        if (name == u"faultstring") {
            reply.faultString = textOf(node);
            reply.hasFault = true;
            return;
        }
        if (name == u"ErrorCode") {
            errorList().append({textOf(node), {}});
            if (inDeliveryErrors && !item)
                reply.deliveryErrors.append({textOf(node), {}});
            return;
        }
        if (name == u"ErrorMessage") {
            QList<ReplyError>& list = errorList();
            if (!list.isEmpty() && list.last().message.isEmpty())
                list.last().message = textOf(node);
            if (inDeliveryErrors && !item && !reply.deliveryErrors.isEmpty() &&
                reply.deliveryErrors.last().message.isEmpty())
                reply.deliveryErrors.last().message = textOf(node);
            return;
        }
        if (name == u"ItemId") {
            if (inInvalid) {
                reply.invalidItems.append({textOf(node), {}});
                item = &reply.invalidItems.last();
            } else if (inValid) {
                reply.validItems.append(textOf(node));
            }
            return;
        }
        const bool invalid = name == u"InvalidItems";
        const bool valid = name == u"ValidItems";
        const bool delivery = name == u"DeliveryErrors";
        const bool itemElement = inInvalid && name == u"Item";
        if (invalid)
            inInvalid = true;
        if (valid)
            inValid = true;
        if (delivery)
            inDeliveryErrors = true;
        walk(node->children);
        if (itemElement)
            item = nullptr;
        if (invalid) {
            inInvalid = false;
            item = nullptr;
        }
        if (valid)
            inValid = false;
        if (delivery)
            inDeliveryErrors = false;
    }

    bool statusSeen = false;
};

void textLines(const xmlNode* node, QStringList& lines) {
    // Nothing of an XML signature is shown.
    if (localName(node) == QStringLiteral("Signature")) return;
    const xmlNode* child = firstElement(node->children);
    if (!child) {
        lines << localName(node) + QStringLiteral(": ") + textOf(node);
        return;
    }
    for (; child; child = firstElement(child->next))
        textLines(child, lines);
}

DocPtr parseReply(const QString& text) { return parseXmlText(text); }

}  // namespace

QString replyTextLines(const QString& reply) {
    const DocPtr doc = parseReply(reply);
    if (!doc)
        return {};
    QStringList lines;
    textLines(xmlDocGetRootElement(doc.get()), lines);
    return lines.join(QStringLiteral("\r\n"));
}

RelayReply readRelayReply(const QString& text) {
    RelayReply reply;
    const DocPtr doc = parseReply(text);
    if (!doc)
        return reply;
    reply.wellFormed = true;
    Walker walker{reply};
    walker.visit(xmlDocGetRootElement(doc.get()));
    return reply;
}

QString oneLineReply(const QString& reply) {
    QString line = reply;
    line.remove(QStringLiteral("\r\n"));
    line.remove(u'\n');
    return line;
}

}  // namespace kx::filings
