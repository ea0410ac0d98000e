#pragma once

// Sending an e-invoice batch through the relay service, and stamping the
// invoices that went.

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kx::invoicing {

// The e-invoice service account, kept in the company's "kx_ohjelmat.fld":
// the user name as it is, the password only in protected form.
struct ServiceAccount {
    QString userName;
    QString password;
    bool savePassword = false;  // "Tallenna salasana"
};
QString serviceAccountFile();  // the company's settings text in the working folder
// A plain password written by an earlier version is still read.
ServiceAccount loadServiceAccount();
// The same for another account file of the relay service.
ServiceAccount loadServiceAccount(const QString& file);
// Stores the user name, and the password (protected) when it is to be saved,
// else an empty password.
void saveServiceAccount(const ServiceAccount& account);
void saveServiceAccount(const ServiceAccount& account, const QString& file);

// What the send window gathered: the account and send ("OK") or test send
// ("TEST").
struct SendChoice {
    QString tag;
    ServiceAccount account;
    bool test() const { return tag == u"TEST"; }
};

// The sender's e-invoice address and intermediator: the first two
// eb:PartyId values of the batch (those of its first envelope).
struct BatchSender {
    QString address;
    QString intermediator;
};
BatchSender batchSender(const QString& batchText);
// The service sends only from its own accounts, or through the operator.
bool senderAccepted(const BatchSender& sender);
QString senderRefusedMessage();

// Uploads the batch on the route its intermediator takes and tells the user
// the outcome. The account is stored first (a refused upload keeps it). True
// when the relay accepted the batch (a test send too).
bool Lahetys(platform::db::Database& db, const QString& batchText, const QString& intermediator,
             int invoiceCount, const SendChoice& choice);

// The current route's answer: success when its status is "success" and its
// code 200; shows the outcome.
bool SiirtoOk(const QString& answer, bool test);

// How many of the invoices already carry the e-invoice stamp "VL".
int alreadySentCount(platform::db::Database& db, const QList<qint64>& numbers);
// Stamps exactly these invoices "VL " and the day, in one transaction.
void stampSent(platform::db::Database& db, const QList<qint64>& numbers, const QDate& day);
QString deliveryStamp(const QDate& day);  // "VL dd.mm.yyyy"

}  // namespace kx::invoicing
