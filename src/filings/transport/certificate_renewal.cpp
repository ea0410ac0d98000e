#include "filings/transport/certificate_renewal.h"

#include "filings/transport/certificate.h"

#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

namespace ui = platform::ui;

const QString kHeaders = u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;
const QString kNotYet = u"Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."_s;

QString post(const QString& path, const QString& body) {
    return runtime::WebRequest(runtime::httpClientConfig().relayHost, u"https"_s, path, body,
                               kHeaders);
}

QString stampOf(const QDateTime& now) { return now.toString(u"dd.MM.yyyy HH:mm:ss"_s); }

}  // namespace

RenewalRun checkCertificateValidity(const QString& senderId, const QStringList& developerIds,
                                    const QDateTime& now) {
    RenewalRun run;
    const QString id = senderId.trimmed();
    if (id.isEmpty()) {
        ui::MsgBox(u"Kirjoita y-tunnus ja yrityksen nimi!"_s);
        return run;
    }
    if (developerIds.contains(id) &&
        ui::MsgBox(u"Testiyhtiön varmenteen tarkistus  ("_s + id + u"). "_s, ui::style::OkCancel) !=
            ui::answer::Ok)
        return run;
    run.lastReply = post(kValidityPath, runtime::BuildQuery({u"companyid"_s}, {id}));
    const QString object = relayJsonObject(run.lastReply);
    const QString start = u"Varmenteen tarkistus: "_s + stampOf(now);
    if (object.isEmpty()) {
        run.result = start + u" Määrittelemätön virhe"_s;
    } else {
        const runtime::JsonValue json = runtime::ParseJson(object);
        run.result = start + u"\r\n"_s + json[u"message_fi"_s].toText();
        if (json[u"status"_s].toText() == u"OK")
            run.result += u"\r\nVoimassa: "_s + json[u"validFrom_fi"_s].toText() + u" - "_s +
                          json[u"validTo_fi"_s].toText() + u"\r\nUusittavissa, alkaen: "_s +
                          json[u"renewAfter_fi"_s].toText();
    }
    ui::MsgBox(run.result);
    return run;
}

RenewalRun renewCertificate(const QString& senderId, const QString& payerId,
                            const QString& payerName, const QStringList& developerIds,
                            const std::function<bool(int)>& wait, const QDateTime& now) {
    RenewalRun run;
    const QString id = senderId.trimmed();
    const QString name = id == payerId ? payerName : QString();
    if (id.isEmpty()) {
        ui::MsgBox(u"Kirjoita y-tunnus ja yrityksen nimi!"_s);
        return run;
    }
    QString environment;
    if (developerIds.contains(id)) {
        if (ui::MsgBox(u"Varmenteen uusiminen testiyhtiölle "_s + name + u' ' + id,
                       ui::style::OkCancel) != ui::answer::Ok)
            return run;
        environment = u"test"_s;
    }
    // The relay keeps the certificate under the business id; the name is not
    // used for a renewal.
    const QString body =
        runtime::BuildQuery({u"companyname"_s, u"companyid"_s, u"job_type"_s, u"environment"_s},
                            {u"-"_s, id, u"renew_certificate"_s, environment});
    for (int round = 1;; ++round) {
        run.lastReply = post(kRenewalPath, body);
        const QString object = relayJsonObject(run.lastReply);
        if (object.isEmpty()) {
            run.result = u"Varmenteen haku: "_s + stampOf(now) + u" Määrittelemätön virhe"_s;
            break;
        }
        const runtime::JsonValue json = runtime::ParseJson(object);
        const QString code = json[u"code"_s].toText();
        if (code == u"PKI099") {
            if (round >= kRenewalRounds) {
                run.result = kNotYet;
                break;
            }
            run.waitLog += u"Haetaan varmennetta ... \r\n"_s;
            if (!wait(10)) {
                run.result = kNotYet;
                break;
            }
            continue;
        }
        const QString response = json[u"response"_s].toText();
        const QString message = json[u"message"_s].toText();
        run.result = u"Varmenteen uusiminen: "_s + stampOf(now) + u"\r\n"_s + response + u' ' +
                     code + u' ' + message;
        if (response == u"OK" || message.contains(u"already has a certificate"))
            break;
        if (code == u"PKI010")
            run.result +=
                u"\r\n\r\nVarmennetta ei voi uusia. Hae uusi varmenne tulorekisterin "
                "varmennepalvelusta: kirjaudu tulorekisteriin ja valitse \"Asetukset/Tekninen "
                "rajapinta ja varmenteet\".\r\n\r\nTee hakemus kohdasta \"Tee korvaava hakemus\", "
                "merkitse kohdassa \"Rajapinnan käyttötarkoitus\", teetkö ilmoitukset omasta "
                "puolestasi vai myös toisen puolesta, ja merkitse kohdassa \"Kanavat\" \"Web "
                "Service\". Kun korvaavan varmenteen tiedot on tallennettu, valitse tässä "
                "ohjelmassa \"Hae uusi varmenne\".\r\n\r\n"_s;
        else if (code == u"PKI080")
            run.result +=
                u"\r\n\r\nVarmenteen voi uusia aikaisintaan 60 päivää ennen sen vanhentumista."_s;
        break;
    }
    ui::MsgBox(run.result);
    return run;
}

}  // namespace kx::filings
