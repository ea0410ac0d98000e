#include "filings/transport/relay_exchange.h"

#include "filings/transport/certificate.h"
#include "filings/transport/relay_wire.h"
#include "runtime/http_client.h"
#include "runtime/katre_account.h"
#include "runtime/service_settings.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

bool isRelayJob(const QString& jobType) {
    return jobType == u"getFromKXOhjelmatDb" || jobType == u"getXMLFromKXOhjelmatDb";
}

FilingResult LahetaXML(platform::db::Database& db, FilingEnvironment& env,
                       const FilingRequest& request) {
    FilingResult result;
    const QString sender = request.sender.trimmed();
    const QString password = request.password.trimmed();
    if (sender.isEmpty() || password.isEmpty()) {
        result.shown = u"Merkitse ilmoituksen lähettäjän y-tunnus ja salasana."_s;
        return result;
    }
    const bool relayJob = isRelayJob(request.jobType);
    const QString xml = request.xml.trimmed();
    if (!relayJob && xml.isEmpty()) {
        result.shown = u"Luo ensin lähetettävä ilmoitus"_s;
        return result;
    }
    // Nothing goes to the network without a relay to send to, nor to a
    // register's service nobody set.
    if (runtime::httpClientConfig().relayHost.trimmed().isEmpty()) {
        result.shown = relayUnavailableMessage();
        return result;
    }
    if (!relayJob) {
        const QString refusal = runtime::serviceAddressRefusal(
            request.test ? env.testBase : env.productionBase, u"Tulorekisteri"_s,
            request.test ? u"Testipalvelu"_s : u"Tuotantopalvelu"_s);
        if (!refusal.isEmpty()) {
            result.shown = refusal;
            return result;
        }
    }
    if (sender != env.checkedSender) {
        clearCertificateCheck();
        const bool found = env.certificateFound && env.certificateFound(sender);
        if (!found && lastCertificateCheckUnreachable()) {
            env.checkedSender.clear();
            result.shown = relayUnavailableMessage();
            return result;
        }
        if (!found) {
            env.checkedSender.clear();
            result.shown = u"Y-tunnukselle "_s + sender + u" ei löydy varmennetta.\r\n\r\n"_s +
                           u"Tarkista ja tallenna varmenne kohdasta 'Tulorekisteri' / "
                           "'Varmenteen hakeminen'"_s;
            return result;
        }
        env.checkedSender = sender;
    }
    runtime::KatreAccount account = runtime::readKatreAccount(env.accountFile);
    account.user = sender;
    account.password = request.savePassword ? password : QString();
    account.savePassword = request.savePassword;
    runtime::writeKatreAccount(env.accountFile, account);

    RelayFields fields;
    fields.username = sender;
    fields.password = password;
    fields.serviceUrl = soapServiceUrl(request.soapAction, env.productionBase, env.testBase,
                                       request.test);
    fields.soapAction = request.soapAction;
    fields.jobType = request.jobType;
    fields.clientVersion = env.clientVersion;
    fields.deliveryId = request.deliveryId;
    fields.deliveryDataType = request.dataType;
    fields.deliveryDataOwner = env.companyBusinessId;
    fields.xml = xml;
    QString body;
    if (!relayFormBody(fields, body, result.shown))
        return result;

    const QString prefix = request.test ? u"Testiympäristö. "_s : QString();
    if (!relayJob && env.log)
        env.log->append(request.deliveryId.isEmpty()
                            ? prefix + request.actionText + u'.'
                            : prefix + request.actionText + u". Aineistoviite "_s +
                                  request.deliveryId + u'.');
    int httpStatus = 0;
    result.rawReply = runtime::WebRequest(
        runtime::httpClientConfig().relayHost, u"https"_s, kRelayPath, body,
        u"Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: UTF-8"_s, {}, 0,
        &httpStatus);
    if (httpStatus == 0) {
        // The client has told what failed; the user is pointed at the connection.
        result.shown = u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s;
        if (env.log)
            env.log->append(result.shown);
        return result;
    }
    const ExchangeContext context{request.actionText, request.deliveryId, request.test, relayJob};
    const ReplyOutcome outcome = interpretReply(context, result.rawReply, env.errorTexts);
    if (env.log)
        for (const QString& line : outcome.logLines)
            env.log->append(line);
    result.shown = outcome.shown;
    result.status = applyWageReply(db, request.batch, context, outcome);
    return result;
}

}  // namespace kx::filings
