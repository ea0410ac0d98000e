#pragma once

// One exchange of the filing window with the income register through the
// signing relay: the sender's checks, the saved account, the log lines, the
// post, the reading of the answer and its stamps on the batch's pays.

#include "filings/transport/reply_outcome.h"
#include "filings/transport/transfer_log.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace kx::filings {

struct FilingRequest {
    QString soapAction;   // "SendWageReports" ...
    QString deliveryId;
    QString actionText;   // "Palkkatietoilmoituksen lähetys" ...
    QString xml;          // empty for the relay's own jobs
    QString dataType;     // "100", "101", "109", "110", "001" or empty
    QString jobType;      // "getFromKXOhjelmatDb", "getXMLFromKXOhjelmatDb" or empty
    PayBatch batch;       // pay date, batch, action code and save switch
    QString sender;       // the business id the relay's certificate is for
    QString password;
    bool savePassword = false;
    bool test = false;
};

// What the exchange needs besides the request; the window holds it.
struct FilingEnvironment {
    QString productionBase;   // the register's service addresses, ending "/"
    QString testBase;
    QString clientVersion;    // major.minor.revision
    QString companyBusinessId;
    QString accountFile;      // "katre_lahetys.txt" of the company
    ErrorTexts errorTexts;
    // Asks the relay whether it keeps a certificate for the business id.
    std::function<bool(const QString&)> certificateFound;
    QString checkedSender;    // the sender whose certificate was found
    TransferLog* log = nullptr;
};

struct FilingResult {
    QString status;     // what the command gets back ("WIS0420": ask again)
    QString shown;      // the information message; empty: none
    QString rawReply;   // the last answer as it came, for "Kopioi vastaus"
};

inline const QString kRelayPath = QStringLiteral("/katre/xmlseclibs-master/xml_sign_send_withrealcert.php");

bool isRelayJob(const QString& jobType);

// Runs the exchange: refuses (with the shown message, nothing sent or
// logged) a missing sender or password, an empty message and a sender
// without a certificate; saves the account; logs, posts, reads the answer
// and writes its stamps.
FilingResult LahetaXML(platform::db::Database& db, FilingEnvironment& env,
                       const FilingRequest& request);

}  // namespace kx::filings
