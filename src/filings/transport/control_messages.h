#pragma once

// The short messages of the filing window: the invalidation request, the
// status request and the connection test (Echo), and what they share with
// the separate report: the payer check, the root line and the delivery
// header. Values are escaped as element lines are, so "&" and "<" in a name
// stay text.

#include "filings/earnings_report/xml_lines.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kx::filings {

// What every message of the window carries besides its own values.
struct MessageContext {
    QString payerId;    // Yhtio.LYTunnus
    QString senderId;   // the sender box as typed; cleaned of blanks here
    bool production = true;  // "false" while the window's "Testi" is ticked
    QDateTime now;      // local time of the build; its UTC form is the Timestamp
};

// The payer's business id of the company (Yhtio.LYTunnus, "" for Null).
QString readPayerId(platform::db::Database& db);

// The payer check: the id type "1" (business id), "2" (personal identity
// code) or "" (any other length, unchecked); nullopt after its messages
// (an empty id, an invalid business id or identity code).
std::optional<QString> checkPayer(const QString& payerId);

// The root start line: "<" root, then each attribute name="value", blanks
// between them and ">" after the last, CR LF.
enum class RootKind { Invalidation, StatusRequest, Echo, SeparateReport };
QString rootStartLine(RootKind kind);
QString rootElement(RootKind kind);

// The nineteen lines of the delivery header (invalidation, separate report).
void deliveryHeader(XmlLines& out, const MessageContext& context, const QString& payerType,
                    const QString& dataType, const QString& deliveryId);

// The invalidation request of a delivery ("109" wage reports, "110" a
// separate report); empty after the payer check's messages.
QString Muodosta_MitatointiXml(const MessageContext& context, const QString& dataType,
                               const QString& deliveryId);

// The status request of a delivery ("100", "101"); the sender is the given
// id, or the sender box cleaned when none is given. Empty after the payer
// check's messages.
QString Muodosta_StatusRequestXml(const MessageContext& context, const QString& dataType,
                                  const QString& deliveryId,
                                  const std::optional<QString>& senderId = std::nullopt);

// The Echo of the connection test; its schema location names the shipped
// Echo.xsd.
QString echoMessage();
QString echoSchemaFile();

}  // namespace kx::filings
