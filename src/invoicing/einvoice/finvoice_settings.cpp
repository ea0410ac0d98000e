#include "invoicing/einvoice/finvoice_settings.h"

#include "core/ini_settings.h"
#include "runtime/http_client.h"

#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

FinvoiceSettings& current() {
    static FinvoiceSettings settings;
    return settings;
}

QString stored(const QString& key, const QString& fallback = {}) {
    QVariant value;
    core::ReadSetting(u"HKCU"_s, u"Verkkolaskut"_s, key, u"S"_s, fallback, value);
    return value.toString().trimmed();
}

const QString kOperatorIntermediator = u"003723327487"_s;

}  // namespace

const FinvoiceSettings& finvoiceSettings() { return current(); }

void setFinvoiceSettings(const FinvoiceSettings& settings) { current() = settings; }

QString relayHost() { return runtime::httpClientConfig().relayHost; }

void loadFinvoiceSettings() {
    FinvoiceSettings s;
    s.olderRouteIntermediator = stored(u"VanhaReittiValittaja"_s);
    // The operator's identifier is a published one; a setting may name
    // another. Without it every batch whose company names the operator as
    // its intermediator was refused, and the refusal sent the user back to
    // the company's e-invoice address and intermediator already filled in.
    s.operatorIntermediator = stored(u"OperaattoriValittaja"_s);
    if (s.operatorIntermediator.isEmpty()) s.operatorIntermediator = kOperatorIntermediator;
    // The service's accounts as "Verkkopalvelujen asetukset" saves them; the
    // batch names an account without blanks, so they are compared so.
    s.firstAccount = stored(u"Tili1"_s).remove(u' ');
    s.firstAccountBic = stored(u"Tili1BIC"_s);
    s.secondAccount = stored(u"Tili2"_s).remove(u' ');
    s.secondAccountBic = stored(u"Tili2BIC"_s);
    FactoringSettings& f = s.factoring;
    f.triggerPrefix = stored(u"RahoitusTunnus"_s, u"SVEA"_s);
    f.agreementIdentifier = stored(u"RahoitusSopimus"_s);
    f.transmissionList = stored(u"RahoitusSiirtoluettelo"_s);
    f.transferText = stored(u"RahoitusSiirtoteksti"_s);
    f.payToText = stored(u"RahoitusMaksuteksti"_s);
    f.accountText = stored(u"RahoitusTiliteksti"_s);
    f.partyIdentifier = stored(u"RahoitusYtunnus"_s);
    f.partyName = stored(u"RahoitusNimi"_s);
    f.streetName = stored(u"RahoitusKatuosoite"_s);
    f.townName = stored(u"RahoitusPostitoimipaikka"_s);
    f.postCode = stored(u"RahoitusPostinumero"_s);
    setFinvoiceSettings(s);

    runtime::HttpClientConfig http = runtime::httpClientConfig();
    if (http.relayHost.isEmpty()) {
        http.relayHost = stored(u"Valityspalvelin"_s);
        runtime::setHttpClientConfig(http);
    }
}

}  // namespace kx::invoicing
