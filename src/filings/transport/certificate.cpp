#include "filings/transport/certificate.h"

#include "runtime/service_settings.h"

#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

namespace ui = platform::ui;

bool isRetrieval(const QString& jobType) {
    return jobType == u"get_certificate" || jobType == u"get_certificate_test";
}

// Refuses the job with the message (shown also under no messages, as the
// user must correct the input).
CertificateRun refuse(CertificateRun run, const QString& message) {
    ui::MsgBox(message);
    return run;
}

}  // namespace

QString relayJsonObject(const QString& reply) {
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = open < 0 ? -1 : reply.indexOf(u'}', open);
    return close < 0 ? QString() : reply.mid(open, close - open + 1);
}

QString certificateFormBody(const CertificateJob& job) {
    const bool check = job.jobType == u"check_certificate";
    const bool test = job.jobType == u"TEST";
    return runtime::BuildQuery(
        {u"companyname"_s, u"companyid"_s, test ? QString() : u"transferid"_s,
         test ? QString() : u"password"_s, u"job_type"_s},
        {job.companyName.trimmed(), job.businessId.trimmed(),
         check ? QString() : job.transferKey.trimmed(),
         runtime::UrlEncodeAnsi(check ? QString() : job.password.trimmed()), job.jobType});
}

QString certificateSummary(const CertificateJob& job) {
    if (isRetrieval(job.jobType))
        return QStringList{u"Varmenteen haku ja tallennus. Kun varmenne on haettu, niin voit "
                           "lähettää ilmoitukset tulorekisteriin."_s,
                           QString(), u"Yhtiö: "_s + job.companyName.trimmed(),
                           u"Y-tunnus: "_s + job.businessId.trimmed(),
                           u"Siirtoavain: "_s + job.transferKey.trimmed(),
                           u"Salasana: "_s + QString(job.password.trimmed().size(), u'*')}
            .join(u"\r\n"_s);
    if (job.jobType == u"check_certificate")
        return u"Varmenteen tarkistus.\r\n\r\nYhtiö: "_s + job.companyName.trimmed() +
               u"\r\nY-tunnus: "_s + job.businessId.trimmed() + u"\r\n"_s;
    return {};
}

CertificateRun getCertificate(CertificateJob job, const std::function<bool(int)>& wait,
                              const QDateTime& now) {
    CertificateRun run;
    job.companyName = job.companyName.trimmed();
    job.businessId = job.businessId.trimmed();
    job.transferKey = job.transferKey.trimmed();
    job.password = job.password.trimmed();
    run.jobType = job.jobType;
    if (job.jobType == u"check_certificate" && job.businessId.isEmpty())
        return refuse(run, u"Kirjoita y-tunnus."_s);
    if (job.jobType == u"get_certificate") {
        if (job.developerIds.contains(job.businessId)) {
            if (ui::MsgBox(u"Varmenteen haku. Haetaan testiyhtiölle "_s + job.companyName + u" ("_s +
                               job.businessId + u") varmenne testausta varten. "_s,
                           ui::style::OkCancel) != ui::answer::Ok)
                return run;
            job.jobType = run.jobType = u"get_certificate_test"_s;
        }
        if (job.businessId.isEmpty() || job.companyName.isEmpty() || job.transferKey.isEmpty() ||
            job.password.isEmpty())
            return refuse(run, u"Varmenteen haku. Merkitse y-tunnus, yhtiön nimi, siirtoavain ja "
                               "salasana."_s);
        if (job.transferKey.size() != 32)
            return refuse(run, u"Varmenteen haku. Tarkista siirtoavain."_s);
        if (job.password.size() != 16)
            return refuse(run, u"Varmenteen haku. Tarkista salasana."_s);
    }
    const QString summary = certificateSummary(job);
    if (job.messages)
        ui::MsgBox(summary);
    run.log += summary + u"\r\n"_s;
    const QString body = certificateFormBody(job);
    const QString stamp = now.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    QString result;
    for (int round = 0; round < 2; ++round) {
        run.sent = true;
        int httpStatus = 0;
        const QString reply = runtime::WebRequest(
            runtime::httpClientConfig().relayHost, u"https"_s, kCertificatePath, body,
            u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s, {}, 0,
            &httpStatus);
        if (httpStatus == 0) {
            run.unreachable = true;
            result = u"Varmenteen haku: "_s + stamp + u' ' + relayUnavailableMessage();
            break;
        }
        const QString object = relayJsonObject(reply);
        if (object.isEmpty()) {
            result = u"Varmenteen haku: "_s + stamp + u" Määrittelemätön virhe"_s;
            break;
        }
        const runtime::JsonValue json = runtime::ParseJson(object);
        const QString code = json[u"code"_s].toText();
        if (code == u"PKI099") {
            // The relay still waits for the register's confirmation.
            if (round == 1) {
                result = u"Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."_s;
                break;
            }
            run.log += u"Haetaan varmennetta ... \r\n"_s;
            if (!wait(10)) {
                result = u"Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."_s;
                break;
            }
            continue;
        }
        const QString prefix = job.jobType == u"get_certificate" ? u"Varmenteen luonti: "_s
                                                                  : u"Varmenteen tarkistus: "_s;
        const QString response = json[u"response"_s].toText();
        run.found = response == u"OK";
        if (run.found && !job.messages)
            return run;
        result = prefix + stamp + u' ' + response + u' ' + code + u' ' +
                 json[u"message"_s].toText();
        break;
    }
    if (job.messages) {
        run.log += result + u"\r\n"_s;
        ui::MsgBox(result);
    }
    return run;
}

namespace {
thread_local bool lastCheckUnreachable = false;
}  // namespace

bool lastCertificateCheckUnreachable() { return lastCheckUnreachable; }
void clearCertificateCheck() { lastCheckUnreachable = false; }

QString relayUnavailableMessage() {
    const QString host = runtime::httpClientConfig().relayHost.trimmed();
    if (host.isEmpty()) return runtime::relayHostRefusal(host);
    QString why = runtime::lastConnectionFailure().trimmed();
    return u"Välityspalveluun "_s + host + u" ei saatu yhteyttä"_s +
           (why.isEmpty() ? QString() : u" ("_s + why + u')') +
           u". Tarkista yhteys ja välityspalvelimen osoite kohdassa "_s +
           runtime::serviceSettingPlace(u"Valityspalvelu"_s, u"Valityspalvelin"_s) + u"."_s;
}

bool relayCertificateFound(const QString& businessId) {
    lastCheckUnreachable = false;
    CertificateJob job;
    job.jobType = u"check_certificate"_s;
    job.companyName = u"varmenteen_tarkistus"_s;
    job.businessId = businessId;
    job.messages = false;
    // A check never waits: "PKI099" belongs to a retrieval under way.
    const CertificateRun run = getCertificate(job, [](int) { return false; });
    lastCheckUnreachable = run.unreachable;
    return run.found;
}

}  // namespace kx::filings
