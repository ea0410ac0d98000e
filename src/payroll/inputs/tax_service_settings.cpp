#include "payroll/inputs/tax_service_settings.h"

#include "core/ini_settings.h"
#include "runtime/service_settings.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"

#include <QUrl>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace {

struct Store {
    TaxServiceSettings settings;
    bool set = false;
};

Store& store() {
    static Store s;
    return s;
}

QString stored(const QString& key) { return core::ReadUserSettingText(u"Verotiedot"_s, key); }

}  // namespace

const TaxServiceSettings& taxServiceSettings() { return store().settings; }

void setTaxServiceSettings(const TaxServiceSettings& settings) {
    store().settings = settings;
    store().set = true;
}

void loadTaxServiceSettings() {
    if (store().set) return;
    TaxServiceSettings s;
    s.testRelayHost = stored(u"TestiValityspalvelin"_s);
    s.withholdingHost = stored(u"VeroApiPalvelin"_s);
    s.withholdingSandboxHost = stored(u"VeroApiTestipalvelin"_s);
    s.efilingAddress = stored(u"SuorasiirtoOsoite"_s);
    s.efilingTestAddress = stored(u"SuorasiirtoTestiosoite"_s);
    const QString key = stored(u"VeroApiAvain"_s);
    // The key is kept protected; a value this user cannot read counts as
    // missing, and the tax interface then refuses the request.
    try {
        s.subscriptionKey =
            platform::secrets::isProtected(key) ? platform::secrets::unprotect(key) : key;
    } catch (const platform::Error&) {
        s.subscriptionKey.clear();
    }
    s.producerBusinessId = runtime::softwareProducerId();
    s.testAccounts = stored(u"Testitunnukset"_s).split(u';', Qt::SkipEmptyParts);
    for (QString& id : s.testAccounts) id = id.trimmed();
    s.ratesServer = stored(u"Laskentatietopalvelin"_s);
    const QString withholdingPath = stored(u"VeroApiSivu"_s);
    if (!withholdingPath.isEmpty()) s.withholdingPath = withholdingPath;
    const QString transferPath = stored(u"SuorasiirtoSivu"_s);
    if (!transferPath.isEmpty()) s.directTransferPath = transferPath;
    const QString agent = stored(u"VeroApiUserAgent"_s);
    if (!agent.isEmpty()) s.userAgent = agent;
    setTaxServiceSettings(s);
}

void forgetTaxServiceSettings() { store() = Store{}; }

QString ratesSiteName() {
    const QString address = taxServiceSettings().ratesServer;
    const QUrl url = QUrl::fromUserInput(address);
    return url.host().isEmpty() ? address : url.host();
}

}  // namespace kx::payroll::inputs
