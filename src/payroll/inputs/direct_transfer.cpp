#include "payroll/inputs/direct_transfer.h"

#include "runtime/service_settings.h"

#include "core/files.h"
#include "core/fixed_width.h"
#include "core/hetu_ytunnus.h"
#include "core/settings_texts.h"
#include "core/tags.h"
#include "core/xml_text.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/katre_account.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

namespace {

QString between(const QString& text, const QString& open, const QString& close) {
    int start = 1;
    return core::HaeTagienValista(start, text, open, close, true);
}

}  // namespace

QString muodosta_suorasiirtopyynto(const TaxCardTable& table, const DirectTransferRequest& in) {
    const QString blank = u" "_s;
    const QString head = u"VKESSPAE"_s + core::TaytaOikealle(in.year, blank, 4);
    const QString ids =
        core::TaytaOikealle(in.user, blank, 13) + core::TaytaOikealle(in.companyId, blank, 13) +
        u"31 3"_s + QString(75, u' ') + core::TaytaOikealle(in.producerId + u"_PA"_s, blank, 12);
    QString text;
    for (const TaxCardRow& row : table) {
        if (row[taxcol::Hetu] == kHetuVirhe) continue;
        text += head + core::TaytaOikealle(row[taxcol::Hetu], blank, 11) + ids + u"\r\n"_s;
    }
    return text;
}

QString poimi_verokortit(const QString& answer) {
    QString text = answer;
    text.replace(u"\r\n"_s, u"\n"_s);
    QString records;
    bool taken = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u"VKESSPAE20"_s)) {
            records += line + u"\r\n"_s;
            taken = true;
        } else if (taken) {
            break;
        }
    }
    return records;
}

QString directTransferFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"vk_suorasiirto.txt"_s));
}

void tallenna_verokortit_tekstimuodossa(const QString& path, const QString& text) {
    runtime::restrictToOwner(path);
    core::writeTextFile(path, text + u"\r\n"_s);
    runtime::restrictToOwner(path);
}

void setDirectTransferKey(const QString& path, const QString& key, const QString& value) {
    runtime::restrictToOwner(path);
    core::TallennaTiedostoAsetus(path, key, value);
    runtime::restrictToOwner(path);
}

QString directTransferBody(const DirectTransferExchange& in, const QString& serviceAddress) {
    return runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"xml"_s, u"serviceurl"_s, u"retrievalid"_s},
        {in.user, runtime::UrlEncodeAnsi(in.password), in.requestText, serviceAddress,
         in.retrievalId});
}

DirectTransferOutcome hae_verokortit(const DirectTransferExchange& in, runtime::SendLog& log) {
    DirectTransferOutcome outcome;
    const bool retrieval = !in.retrievalId.isEmpty();
    // The sender's and the company's business IDs go into every record: a
    // wrong one is shown (by the check) before anything leaves.
    if (!retrieval && (!core::YtunnusOk(in.user) || !core::YtunnusOk(in.companyId))) return outcome;
    // Nor do the identity codes go anywhere the user has not set, nor a
    // request whose producer field would be "_PA" alone.
    QString refusal = runtime::relayHostRefusal(runtime::httpClientConfig().relayHost);
    if (refusal.isEmpty() && !retrieval)
        refusal = runtime::softwareProducerRefusal(taxServiceSettings().producerBusinessId);
    if (refusal.isEmpty())
        refusal = runtime::serviceAddressRefusal(
            in.test ? taxServiceSettings().efilingTestAddress : taxServiceSettings().efilingAddress,
            u"Verotiedot"_s, in.test ? u"SuorasiirtoTestiosoite"_s : u"SuorasiirtoOsoite"_s);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation);
        return outcome;
    }
    const TaxServiceSettings& settings = taxServiceSettings();
    if (in.test) log.TextToLog(u"Testi"_s);
    const QString service = in.test ? settings.efilingTestAddress : settings.efilingAddress;
    const QString relay = runtime::httpClientConfig().relayHost;
    QString answer = runtime::WebRequest(relay, u"https"_s, settings.directTransferPath,
                                         directTransferBody(in, service), relayFormHeaders());
    core::KorjaaSkandit(answer);
    if (answer.contains(u"Kirjautuminen epäonnistui"_s)) {
        ui::MsgBox(answer, ui::style::Information);
        outcome.kind = DirectTransferOutcome::Kind::LoginRefused;
        return outcome;
    }
    answer.replace(u"ÃƒÂ¤"_s, u"ä"_s);
    const QString information = between(answer, u"<Information>"_s, u"</Information>"_s);
    if (retrieval) {
        log.TextToLog(u"Verokorttitietojen nouto"_s);
        if (answer.contains(u"<Status>Ok</Status>"_s)) {
            log.TextToLog(u"Verokortit noudettu"_s);
            outcome.records = poimi_verokortit(answer);
            tallenna_verokortit_tekstimuodossa(
                in.stateFile, u"retrieval_id="_s + in.retrievalId + u"\r\ndata_received_id="_s +
                                  in.retrievalId + u"\r\ndata_updated_to_db=0\r\n"_s +
                                  outcome.records);
            outcome.kind = DirectTransferOutcome::Kind::Received;
        } else if (answer.contains(u"<Status>Wait</Status>"_s)) {
            log.TextToLog(information);
            outcome.kind = DirectTransferOutcome::Kind::Wait;
        } else {
            log.TextToLog(u"Haku epäonnistui "_s + information);
            if (information == u"Tuntematon noutotunniste!")
                setDirectTransferKey(in.stateFile, u"retrieval_id"_s, QString());
            outcome.kind = DirectTransferOutcome::Kind::Failed;
        }
        return outcome;
    }
    log.TextToLog(u"Pyyntö verokorttien saamiseksi: "_s + in.companyName + u" - "_s +
                  QString(relay).section(u':', 0, 0));
    if (answer.contains(u"<Accepted>true</Accepted>"_s)) {
        const QString id = between(answer, u"<RetrievalId>"_s, u"</RetrievalId>"_s);
        if (id.isEmpty()) {
            log.TextToLog(u"Suorasiirtopyyntö epäonnistui, hakutunnusta ei saatu"_s);
            outcome.kind = DirectTransferOutcome::Kind::NotAccepted;
            return outcome;
        }
        setDirectTransferKey(in.stateFile, u"retrieval_id"_s, id);
        log.TextToLog(u"Saatiin hakutunnus."_s);
        log.TextToLog(u"Voit seuraavana päivänä hakea verokortit kohdasta 'Nouda verokortit'."_s);
        outcome.kind = DirectTransferOutcome::Kind::Accepted;
        return outcome;
    }
    log.TextToLog(information.isEmpty() ? u"Suorasiirtopyyntö epäonnistui. "_s + answer
                                        : u"Suorasiirtopyyntö epäonnistui "_s + information);
    outcome.kind = DirectTransferOutcome::Kind::NotAccepted;
    return outcome;
}

}  // namespace kx::payroll::inputs
