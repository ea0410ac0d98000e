#pragma once

// The relay's e-filing API page "/katre/xmlseclibs-master/apitamopki_send_alv.php":
// the VAT return (VSRALVKV) and the EU sales summary (VSRALVYV) are sent
// through it and the returns sent earlier are listed from it. One request a
// call, fourteen form pairs; the window kind selects the differences of the
// two windows. The reading of the answer and of a listing are pure.

#include "filings/vat/record_text.h"
#include "filings/vat/vat_relay.h"
#include "filings/vat/vat_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::filings::vat {

inline const QString kApiTamoPath =
    QStringLiteral("/katre/xmlseclibs-master/apitamopki_send_alv.php");

// What the window's boxes give the request.
struct ApiTamoLogin {
    QString sender;            // txtLahettajanY
    QString password;          // txtPassword
    QString dataOwner;         // txtAineistonY
    bool test = false;         // "Testilähetys"
    bool developer = false;    // the developer's own relay
    bool correction = false;   // "Korjausilmoitus" of the VAT window
};

// SendApiTamoPKI's five texts: the period ("2024-05"), its length ("K", "Q",
// "V", "1"), the form, the record text and the listing switch ("getdata" for
// a listing, empty for a send).
struct ApiTamoCall {
    QString period;
    QString periodLength;
    QString form;
    QString records;
    QString listing;
    bool isListing() const { return listing == u"getdata"; }
};

// "https://" + host + "/wsapp/apitamopki?wsdl".
QString apiTamoServiceAddress(const QString& host);

// The fourteen names and the body (BuildQuery: every value encoded once, the
// password through UrlEncodeAnsi). Test mode logs in with the test business
// id and placeholder password of the settings, never the real password.
QStringList apiTamoNames();
QString apiTamoBody(VatWindow window, const VatSettings& settings, const ApiTamoLogin& login,
                    const ApiTamoCall& call);

// The reading of a send's answer: the log lines in order, and the message a
// failed login shows (the whole answer).
struct ApiTamoReply {
    bool accepted = false;
    QStringList logLines;
    QString message;
    bool operator==(const ApiTamoReply&) const = default;
};
inline const QString kEmptyAnswer = QStringLiteral("Vastaussanoma on tyhjä.");
ApiTamoReply readApiTamoReply(const QString& answer, const QString& relayHost,
                              const QString& serviceHost);

// One return of a listing, the columns 1-8 of the grid of sent returns.
struct SentReturn {
    QString companyId, reportName, period, periodLength, sendTimestamp, type, contents,
        tamoresult;
    bool operator==(const SentReturn&) const = default;
};
// The listing read whole as JSON (an object, an array, arrays of arrays):
// every object in order; "Korjaus" when its contents hold a correction
// reason 332-335; tamoresult with its letters repaired.
QList<SentReturn> readSentReturns(const QString& answer);

// The period and length a send takes from the record grid: 050, then 052 made
// two digits, then 053 (the walk ends at 053; a missing row leaves its part
// empty, and without 053 the period is empty).
struct RecordPeriod {
    QString period;
    QString length;
};
RecordPeriod periodOfRecord(const RecordRows& rows);
// "year-NN": the number made two digits ("0" in front, the last two kept).
QString apiTamoPeriod(const QString& year, const QString& number);

// The question of the VAT window's test mode.
QString apiTamoTestQuestion(const QString& relayHost, const QString& path,
                            const QString& testService);

// One call (SendApiTamoPKI). confirmTest (the VAT window's OK/Cancel question,
// empty in the EU window) may stop a test call before anything is sent.
struct ApiTamoExchange {
    bool posted = false;
    ApiTamoReply reply;
    bool listed = false;          // a listing answer came (possibly empty)
    QList<SentReturn> listing;
    QString noConnection;         // the message when no answer came
};
ApiTamoExchange SendApiTamoPKI(VatWindow window, const VatSettings& settings,
                               const ApiTamoLogin& login, const ApiTamoCall& call,
                               const std::function<bool(const QString&)>& confirmTest = {});

}  // namespace kx::filings::vat
