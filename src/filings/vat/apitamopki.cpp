#include "filings/vat/apitamopki.h"

#include "core/tags.h"
#include "core/version.h"
#include "core/xml_text.h"
#include "filings/vat/eu_summary.h"
#include "filings/vat/vat_relay.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"
#include "runtime/service_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {

const QString kNoConnection =
    u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s;

QString hostOf(const QString& address) {
    QString host = address;
    if (const qsizetype scheme = host.indexOf(u"://"_s); scheme >= 0) host = host.mid(scheme + 3);
    return host.section(u'/', 0, 0).section(u':', 0, 0);
}

QString elementText(int& start, const QString& text, const QString& tag) {
    return core::HaeTaginSisalto(start, text, u'<' + tag + u'>', u"</"_s + tag + u'>').trimmed();
}

QString cellText(const runtime::JsonValue& v) {
    if (v.isDictionary() || v.isCollection()) return v.describe();
    return v.toText();
}

}  // namespace

QString apiTamoServiceAddress(const QString& host) {
    return u"https://"_s + host + u"/wsapp/apitamopki?wsdl"_s;
}

QStringList apiTamoNames() {
    return {u"username"_s, u"password"_s, u"dataowner"_s,      u"xml"_s,    u"serviceurl"_s,
            u"software"_s, u"email"_s,    u"client_version"_s, u"period"_s, u"period_length"_s,
            u"form"_s,     u"add"_s,      u"getdata"_s,        u"test"_s};
}

QString apiTamoBody(VatWindow window, const VatSettings& settings, const ApiTamoLogin& login,
                    const ApiTamoCall& call) {
    const bool eu = window == VatWindow::EuSummary;
    const QString user = login.test ? settings.apiTestId : login.sender;
    const QString password = login.test ? settings.apiTestPassword : login.password;
    const QString service =
        apiTamoServiceAddress(login.test ? settings.apiTestHost : settings.apiProductionHost);
    const QString version =
        QStringLiteral("%1.%2").arg(core::kVersionMajor).arg(core::kVersionMinor);
    return runtime::BuildQuery(
        apiTamoNames(), {user, runtime::UrlEncodeAnsi(password), login.dataOwner,
                         call.isListing() ? u"0"_s : call.records, service,
                         settings.softwareBookkeeping, QString(), version, call.period,
                         call.periodLength, call.form, eu || login.correction ? u"1"_s : u"0"_s,
                         call.isListing() ? u"1"_s : u"0"_s, login.test ? u"1"_s : u"0"_s});
}

ApiTamoReply readApiTamoReply(const QString& answer, const QString& relayHost,
                              const QString& serviceHost) {
    ApiTamoReply reply;
    if (answer.isEmpty()) {
        reply.logLines << kEmptyAnswer;
        return reply;
    }
    QString text = answer;
    // The doubly mis-decoded "ä" first, then the single mis-decodings.
    text.replace(u"ÃƒÂ¤"_s, u"ä"_s);
    core::KorjaaSkandit(text);
    if (text.contains(u"Kirjautuminen epäonnistui"_s)) {
        reply.message = text;
        return reply;
    }
    reply.logLines << u"Alv-ilmoituksen lähetys - "_s + relayHost + u" - "_s + hostOf(serviceHost);
    if (const QString error = relayErrorText(answer); !error.isEmpty()) {
        reply.logLines << error;
        reply.message = error;
        return reply;
    }
    if (text.contains(u"<Accepted>true</Accepted>"_s)) {
        reply.accepted = true;
        reply.logLines << u"Alv-ilmoitus lähetetty."_s;
        return reply;
    }
    int start = 1;
    const QString information = elementText(start, text, u"Information"_s);
    reply.logLines << u"Lähetys epäonnistui.\r\n"_s + (information.isEmpty() ? text : information);
    if (text.contains(u"<Errors>"_s)) {
        int at = 1;
        while (true) {
            const QString data = elementText(at, text, u"Data"_s);
            if (at == 0) break;
            const QString comment = elementText(at, text, u"Comment"_s);
            if (at == 0) break;
            reply.logLines << u"Virheellinen tieto: '"_s + data + u"' "_s + comment;
        }
    }
    return reply;
}

QList<SentReturn> readSentReturns(const QString& answer) {
    QList<SentReturn> list;
    // Each record becomes its row as it is read, so a long listing is never
    // held twice, as a tree and as rows.
    const bool read = runtime::readJsonRecords(answer, [&](runtime::JsonValue&& r) {
        SentReturn s{cellText(r[u"company_id"_s]),     cellText(r[u"report_name"_s]),
                     cellText(r[u"period"_s]),         cellText(r[u"period_length"_s]),
                     cellText(r[u"send_timestamp"_s]), QString(),
                     cellText(r[u"contents"_s]),       cellText(r[u"tamoresult"_s])};
        for (const char16_t* reason : {u"332:", u"333:", u"334:", u"335:"})
            if (s.contents.contains(QStringView(reason))) s.type = u"Korjaus"_s;
        core::KorjaaSkandit(s.tamoresult);
        list << std::move(s);
    });
    if (!read) list.clear();
    return list;
}

QString apiTamoPeriod(const QString& year, const QString& number) {
    return year + u'-' + (u'0' + number).right(2);
}

RecordPeriod periodOfRecord(const RecordRows& rows) {
    RecordPeriod p;
    QString number;
    for (const RecordRow& row : rows) {
        if (row.code == u"050") p.length = row.value;
        if (row.code == u"052") number = row.value;
        if (row.code == u"053") {
            p.period = apiTamoPeriod(row.value, number);
            break;
        }
    }
    return p;
}

QString apiTamoTestQuestion(const QString& relayHost, const QString& path,
                            const QString& testService) {
    return u"Testi - "_s + relayHost + u' ' + path +
           u" yhteys kx-ohjelmat tietokantaan (haku) tai verottajan testipalvelimelle "
           "(lähetys): "_s +
           testService;
}

ApiTamoExchange SendApiTamoPKI(VatWindow window, const VatSettings& settings,
                               const ApiTamoLogin& login, const ApiTamoCall& call,
                               const std::function<bool(const QString&)>& confirmTest) {
    ApiTamoExchange exchange;
    const QString relay = runtime::httpClientConfig().relayHost;
    // The developer's relay is an HTTPS host of its own; the real relay's
    // domain is then the first folder of the page.
    const QString host = login.developer ? settings.developerRelayHost : relay;
    const QString path = login.developer ? u'/' + hostOf(relay) + kApiTamoPath : kApiTamoPath;
    const QString serviceHost = login.test ? settings.apiTestHost : settings.apiProductionHost;
    // Nothing goes to a relay the user has not set, nor without the
    // software producer the records name.
    QString refusal = runtime::softwareProducerRefusal(settings.producerId);
    if (refusal.isEmpty()) refusal = runtime::relayHostRefusal(login.developer ? host : relay);
    if (refusal.isEmpty())
        refusal = runtime::serviceAddressRefusal(
            serviceHost, u"Alv"_s, login.test ? u"ApiTestipalvelu"_s : u"ApiTuotantopalvelu"_s);
    if (!refusal.isEmpty()) {
        exchange.reply.message = refusal;
        exchange.reply.logLines << refusal;
        return exchange;
    }
    if (login.test) {
        exchange.reply.logLines << u"Testi"_s;
        if (confirmTest &&
            !confirmTest(apiTamoTestQuestion(host, path, apiTamoServiceAddress(serviceHost))))
            return exchange;
    }
    const QString body = apiTamoBody(window, settings, login, call);
    int status = 0;
    const QString answer = runtime::WebRequest(
        host, u"https"_s, path, body,
        u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s, {}, 0,
        &status);
    exchange.posted = true;
    if (status == 0) exchange.noConnection = kNoConnection;
    if (answer.isEmpty()) {
        exchange.reply.logLines << kEmptyAnswer;
        return exchange;
    }
    if (call.isListing()) {
        const QString error = relayErrorText(answer);
        if (!error.isEmpty()) {
            exchange.reply.logLines << error;
            exchange.reply.message = error;
            return exchange;
        }
        exchange.listed = true;
        exchange.listing = readSentReturns(answer);
        return exchange;
    }
    const ApiTamoReply read = readApiTamoReply(answer, host, serviceHost);
    exchange.reply.accepted = read.accepted;
    exchange.reply.message = read.message;
    exchange.reply.logLines << read.logLines;
    return exchange;
}

}  // namespace kx::filings::vat
