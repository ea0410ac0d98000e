#pragma once

// The delivery envelope of an earnings payment report message and its
// payer: the company values read and checked once a build, and the message
// around the delivery's reports.

#include "filings/earnings_report/xml_lines.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx::filings {

struct CompanyValues {
    QString name;        // Nimi, 30 characters
    QString payerId;     // LYTunnus
    QString payerIdType; // "1" business ID, "2" personal identity code
    QString contact;     // Yhteyshenkilo, 30 characters
    QString telephone;   // Puhelin, 13 characters
    QString street;      // YhtionLahiosoite
    QString postalCode;  // first word of YhtionPostitmp
    QString postOffice;  // the rest of it
    // The pension insurance numbers, the private provider's first when only
    // one of them is of a public-sector provider ("20", "25", "30"), and their
    // provider codes.
    QString pension1, pension2, provider1, provider2;
    platform::Money tyelLowerLimit;  // TELRaja
    QString kevaSubOrg;              // KVTELTunnus
    bool temporaryEmployer = false;  // TilapTA "Y"
    bool householdEmployer = false;  // KotitalousTA "Y"
};

// The provider code of a pension insurance number: the text before its
// first "-" when that stands at the third character or later.
QString pensionProvider(const QString& number);

// Reads the company row and checks the TyEL lower limit (50.00 to 200.00)
// and the payer id (a business ID of 9 or a personal identity code of 11
// characters). nullopt after the stop's message.
std::optional<CompanyValues> readCompanyValues(platform::db::Database& db);

struct DeliveryRequest {
    QString deliveryDataType = QStringLiteral("100");
    QString deliveryId;
    QString actionCode = QStringLiteral("1");  // "2": a replacement
    QString palkkaId;                          // one pay; empty: the batch
    QDate paymentDate;
    QDate periodStart, periodEnd;  // the pay period
    QString senderId;              // the sender's business ID
    bool production = true;        // false: the test environment
    QDateTime now;                 // the Timestamp, in UTC
};

// WageReportRequestToIR for one pay or a replacement, else
// WageReportsRequestToIR.
QString rootElement(const DeliveryRequest& request);

// The whole message: the root, the delivery data with its payer, the
// reports as given and the root's end, one element a line. The payer's
// sub-organisation goes in when an earner of the delivery has a Keva
// registration basis.
QString deliveryMessage(const DeliveryRequest& request, const CompanyValues& company,
                        const XmlLines& reports, bool kevaEarners);

}  // namespace kx::filings
