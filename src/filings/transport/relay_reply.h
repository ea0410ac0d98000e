#pragma once

// What the relay's answer to a message says: the delivery status, a SOAP
// fault, the delivery's error codes and the valid and invalid items. Read
// from the text alone, by element local names, without network or entities;
// an XML signature inside the answer is skipped.

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::filings {

struct ReplyError {
    QString code;
    QString message;
    bool operator==(const ReplyError&) const = default;
};

struct ReplyItem {
    QString itemId;
    QList<ReplyError> errors;  // of an invalid item, in the answer's order
};

struct RelayReply {
    bool wellFormed = false;        // false: not XML (an error page, "Http code: ...")
    QString status;                 // the first DeliveryDataStatus, empty without one
    QString faultCode;              // a SOAP fault's faultcode and faultstring
    QString faultString;
    bool hasFault = false;
    QList<ReplyError> errors;       // every ErrorCode outside the items, in order
    QList<ReplyError> deliveryErrors;  // those inside DeliveryErrors
    QList<ReplyItem> invalidItems;
    QStringList validItems;         // the ItemIds inside ValidItems
};

// Reads the answer; a text that is not well-formed XML gives wellFormed
// false and nothing else.
RelayReply readRelayReply(const QString& reply);

// The answer as text lines of element name, ": " and value, one for each
// element holding only text, in document order; empty when not XML.
QString replyTextLines(const QString& reply);

// The answer as the relay gives it back, made one line: every CR LF pair and
// then every LF removed.
QString oneLineReply(const QString& reply);

}  // namespace kx::filings
