#pragma once

// What one exchange with the relay comes to: the text shown and logged, the
// delivery status returned to the command, and the stamps the answer puts on
// the batch's pays.

#include "filings/transport/relay_reply.h"
#include "platform/db/database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace kx::filings {

// The Finnish texts of the income register's error codes, by code.
using ErrorTexts = QHash<QString, QString>;

// The Finnish text of the code, else the default text.
QString translateFaultstring(const ErrorTexts& texts, const QString& code,
                             const QString& defaultText = {});

struct ExchangeContext {
    QString actionText;   // "Palkkatietoilmoituksen lähetys" ...
    QString deliveryId;
    bool test = false;    // the register's test service
    bool relayJob = false;  // a list or fetch of deliveries kept on the relay
};

struct ReplyOutcome {
    QString result;        // what the command gets back
    QString status;        // the first DeliveryDataStatus
    QString shown;         // the information message; empty: none
    QStringList logLines;  // after the line logged before sending
    bool recognised = false;
    bool ended = false;    // "WIS0420": nothing shown or stored, the caller asks again
    RelayReply reply;
};

// Reads the relay's raw answer for the exchange.
ReplyOutcome interpretReply(const ExchangeContext& context, const QString& rawReply,
                            const ErrorTexts& texts);

// The pays that an answer concerns and how: the window's pay date and batch,
// the action code ("3": a command from the list of sent reports) and the
// save switch.
struct PayBatch {
    QDate payDate;
    QString batchText;      // as the window shows it
    QString actionCode;
    bool save = true;
    // One pay sent, replaced or checked on its own: only it takes the stamps.
    QString palkkaId;
    // The pays of a replacement delivery: only they take its stamps, the
    // other pays of the batch keep those of the reports the register has.
    QList<std::int64_t> palkkaIds;
};

// The batch number of the batch text: "1" for a text that sorts below "1".
int batchNumber(const QString& batchText);

// Writes the answer of a wage-report exchange into Palkat (one transaction)
// and gives the status the command returns ("6" after an invalidation that
// was accepted). Separate reports, echo and relay lists change nothing.
QString applyWageReply(platform::db::Database& db, const PayBatch& batch,
                       const ExchangeContext& context, const ReplyOutcome& outcome);

}  // namespace kx::filings
