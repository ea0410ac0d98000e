#pragma once

// Tests only: the relay page "apitamopki_send_alv.php" on the loopback HTTPS
// server. It reads the fourteen form pairs of each request; a listing gets
// the answer the test set; a send with the wrong password gets the relay's
// failed-login text, a faulty record a rejection naming its faults as
// Data/Comment pairs, a sound one the authority's acceptance.

#include "filings/vat/apitamopki.h"
#include "filings/vat_relay_standin.h"

namespace kx::test {

inline filings::vat::VatSettings standInApiSettings() {
    using namespace Qt::StringLiterals;
    filings::vat::VatSettings s;
    s.apiProductionHost = u"api.vero.invalid"_s;
    s.apiTestHost = u"apitesti.vero.invalid"_s;
    s.apiTestId = u"1111111-1"_s;
    s.apiTestPassword = u"x"_s;
    s.producerId = u"2222222-2"_s;  // field 014 of every record
    return s;
}

class ApiTamoStandIn {
  public:
    explicit ApiTamoStandIn(QByteArray password) : password_(std::move(password)) {
        useAsRelay(server);
        server.setHandler([this](const RecordedRequest& r) { return answer(r); });
    }
    ~ApiTamoStandIn() { runtime::setHttpClientConfig({}); }
    ApiTamoStandIn(const ApiTamoStandIn&) = delete;
    ApiTamoStandIn& operator=(const ApiTamoStandIn&) = delete;

    void setListing(const QByteArray& body) {
        std::lock_guard lock(mutex_);
        listing_ = body;
    }
    FormFields lastFields() const {
        const auto requests = server.requests();
        return requests.empty() ? FormFields() : formFieldsOf(requests.back().body);
    }

    HttpsTestServer server;

  private:
    ScriptedResponse answer(const RecordedRequest& r) {
        if (r.target != "/katre/xmlseclibs-master/apitamopki_send_alv.php")
            return ScriptedResponse::text(404, "<html><title>404 Not Found</title></html>",
                                          "text/html");
        const FormFields fields = formFieldsOf(r.body);
        std::lock_guard lock(mutex_);
        if (fieldOf(fields, QStringLiteral("getdata")) == "1")
            return ScriptedResponse::text(200, listing_, "application/json");
        const bool test = fieldOf(fields, QStringLiteral("test")) == "1";
        if (fieldOf(fields, QStringLiteral("password")) != (test ? QByteArray("x") : password_))
            return ScriptedResponse::text(200, "Kirjautuminen epäonnistui: tunnus tai salasana");
        const QString form = QString::fromUtf8(fieldOf(fields, QStringLiteral("form")));
        const QString record = QString::fromUtf8(fieldOf(fields, QStringLiteral("xml")));
        const QStringList faults = recordFaults(record, form);
        if (faults.isEmpty())
            return ScriptedResponse::text(
                200, "<Response><Accepted>true</Accepted><Information>Vastaanotettu"
                     "</Information></Response>");
        QByteArray errors;
        for (const QString& f : faults)
            errors += "<Error><Data>" + f.section(u' ', 0, 0).toUtf8() + "</Data><Comment>" +
                      f.toUtf8() + "</Comment></Error>";
        return ScriptedResponse::text(
            200, "<Response><Accepted>false</Accepted><Information>Tietoja hyl\xc3\xa4tty"
                 "</Information><Errors>" + errors + "</Errors></Response>");
    }

    QByteArray password_;
    mutable std::mutex mutex_;
    QByteArray listing_;
};

}  // namespace kx::test
