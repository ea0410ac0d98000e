#include "runtime/service_settings.h"

#include "core/ini_settings.h"
#include "platform/error.h"
#include "runtime/http_client.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::runtime {

namespace {

const QString kRelaySection = u"Valityspalvelu"_s;

std::vector<std::function<void()>>& listeners() {
    static std::vector<std::function<void()>> all;
    return all;
}

ServiceSetting row(const QString& section, const QString& key, const char* finnish,
                   const char* english) {
    return {section, key, platform::englishTexts() ? QString::fromUtf8(english)
                                                   : QString::fromUtf8(finnish)};
}

}  // namespace

QList<ServiceSetting> serviceSettings() {
    return {
        row(kRelaySection, u"Valityspalvelin"_s, "Välityspalvelin", "Relay host"),
        row(kRelaySection, u"Kotipalvelin"_s, "Ohjelman kotipalvelin", "Program's own server"),
        row(kRelaySection, u"KotipalvelimenMuutNimet"_s,
            "Kotipalvelimen muut nimet (;-eroteltuna)", "Other names of the own server (;)"),
        row(u"Verotiedot"_s, u"TestiValityspalvelin"_s, "Testivälityspalvelin", "Test relay host"),
        row(u"Verotiedot"_s, u"OhjelmistonTuottaja"_s, "Ohjelmiston tuottajan y-tunnus",
            "Software producer's business ID"),
        row(u"Tulorekisteri"_s, u"Tuotantopalvelu"_s, "Tulorekisteri, tuotantopalvelu",
            "Income register, production service"),
        row(u"Tulorekisteri"_s, u"Testipalvelu"_s, "Tulorekisteri, testipalvelu",
            "Income register, test service"),
        row(u"Alv"_s, u"Tuotantopalvelu"_s, "Arvonlisäveroilmoitus, tuotantopalvelu",
            "VAT return, production service"),
        row(u"Alv"_s, u"Hiekkalaatikko"_s, "Arvonlisäveroilmoitus, testipalvelu",
            "VAT return, sandbox"),
        row(u"Alv"_s, u"ApiTuotantopalvelu"_s, "Arvonlisäveroilmoitus, rajapinta",
            "VAT return, interface"),
        row(u"Alv"_s, u"ApiTestipalvelu"_s, "Arvonlisäveroilmoitus, rajapinnan testipalvelu",
            "VAT return, interface test service"),
        row(u"Alv"_s, u"Pintatestipalvelu"_s, "Arvonlisäveroilmoitus, pintatestipalvelu",
            "VAT return, surface test service"),
        row(u"Verotiedot"_s, u"VeroApiPalvelin"_s, "Verokorttien rajapinta",
            "Tax card interface"),
        row(u"Verotiedot"_s, u"VeroApiTestipalvelin"_s, "Verokorttien testipalvelu",
            "Tax card test service"),
        row(u"Verotiedot"_s, u"SuorasiirtoOsoite"_s, "Verokorttien suorasiirto",
            "Tax card direct transfer"),
        row(u"Verotiedot"_s, u"SuorasiirtoTestiosoite"_s, "Verokorttien suorasiirron testipalvelu",
            "Tax card direct transfer, test service"),
        row(u"Verotiedot"_s, u"Laskentatietopalvelin"_s, "Palkanlaskennan laskentatiedot",
            "Payroll rates server"),
        row(u"Web"_s, u"WebHost"_s, "Nettiohjelmien palvelin", "Web programs host"),
        row(u"Software\\KX4700\\Services"_s, u"BusinessRegisterAddress"_s,
            "Yritysrekisterin palvelu (osoite)", "Business register service (address)"),
        row(u"Paivitys"_s, u"Palvelin"_s, "Päivityspalvelin", "Update host"),
        row(u"Paivitys"_s, u"Portti"_s, "Päivityspalvelimen portti", "Update host's port"),
        // The e-invoice service's two sending accounts, each with its bank's
        // BIC: a batch whose company names one of them as its sender passes
        // the send's check.
        row(u"Verkkolaskut"_s, u"Tili1"_s, "Verkkolaskupalvelun lähetystili 1 (IBAN)",
            "E-invoice service's sending account 1 (IBAN)"),
        row(u"Verkkolaskut"_s, u"Tili1BIC"_s, "Lähetystilin 1 BIC", "BIC of sending account 1"),
        row(u"Verkkolaskut"_s, u"Tili2"_s, "Verkkolaskupalvelun lähetystili 2 (IBAN)",
            "E-invoice service's sending account 2 (IBAN)"),
        row(u"Verkkolaskut"_s, u"Tili2BIC"_s, "Lähetystilin 2 BIC", "BIC of sending account 2"),
    };
}

QString softwareProducerId() {
    const QString own = core::ReadUserSettingText(u"Verotiedot"_s, u"OhjelmistonTuottaja"_s);
    if (!own.trimmed().isEmpty()) return own.trimmed();
    return core::ReadUserSettingText(u"Alv"_s, u"OhjelmistonTuottaja"_s).trimmed();
}

QString serviceSettingPlace(const QString& section, const QString& key) {
    const bool english = platform::englishTexts();
    QString place = english ? u"Settings › Web service settings"_s
                            : u"Asetukset › Verkkopalvelujen asetukset"_s;
    for (const ServiceSetting& setting : serviceSettings())
        if (setting.section == section && setting.key == key)
            return place + u" › "_s + setting.caption;
    return place;
}

QString softwareProducerRefusal(const QString& producerId) {
    if (!producerId.trimmed().isEmpty()) return {};
    const QString place = serviceSettingPlace(u"Verotiedot"_s, u"OhjelmistonTuottaja"_s);
    if (platform::englishTexts())
        return u"The software producer's business ID is missing. Enter it in "_s + place + u"."_s;
    return u"Ohjelmiston tuottajan y-tunnus puuttuu. Merkitse se kohtaan "_s + place + u"."_s;
}

QString serviceAddressRefusal(const QString& address, const QString& section, const QString& key) {
    if (!address.trimmed().isEmpty()) return {};
    const QString place = serviceSettingPlace(section, key);
    if (platform::englishTexts())
        return u"The service's address is not set, and nothing was sent. Enter it in "_s + place +
               u"."_s;
    return u"Palvelun osoitetta ei ole asetettu, eikä mitään lähetetty. Merkitse se kohtaan "_s +
           place + u"."_s;
}

QString relayHostRefusal(const QString& host, bool test) {
    if (!host.trimmed().isEmpty()) return {};
    const QString place = test ? serviceSettingPlace(u"Verotiedot"_s, u"TestiValityspalvelin"_s)
                               : serviceSettingPlace(kRelaySection, u"Valityspalvelin"_s);
    if (platform::englishTexts())
        return u"The relay host is not set, and nothing was sent. Enter it in "_s + place + u"."_s;
    return u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse se kohtaan "_s +
           place + u"."_s;
}

QString storedRelayHost() {
    const QString own = core::ReadUserSettingText(kRelaySection, u"Valityspalvelin"_s);
    if (!own.isEmpty()) return own;
    return core::ReadUserSettingText(u"Verkkolaskut"_s, u"Valityspalvelin"_s);
}

void loadServiceSettings() {
    HttpClientConfig http = httpClientConfig();
    http.relayHost = storedRelayHost();
    http.ownServerHost = core::ReadUserSettingText(kRelaySection, u"Kotipalvelin"_s);
    http.ownServerAliases.clear();
    for (const QString& alias :
         core::ReadUserSettingText(kRelaySection, u"KotipalvelimenMuutNimet"_s)
             .split(u';', Qt::SkipEmptyParts))
        if (!alias.trimmed().isEmpty()) http.ownServerAliases << alias.trimmed();
    setHttpClientConfig(http);
}

void serviceSettingsSaved() {
    loadServiceSettings();
    for (const std::function<void()>& listener : listeners()) listener();
}

void addServiceSettingsListener(std::function<void()> listener) {
    listeners().push_back(std::move(listener));
}

}  // namespace kx::runtime
