#include "filings/vat/vat_settings.h"

#include "core/ini_settings.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "runtime/service_settings.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {

const QString kSection = u"Alv"_s;

std::optional<VatSettings>& current() {
    static std::optional<VatSettings> settings;
    return settings;
}

QString textOr(const QString& key, const QString& fallback) {
    const QString value = core::ReadUserSettingText(kSection, key);
    return value.isEmpty() ? fallback : value;
}

}  // namespace

const VatSettings& vatSettings() {
    // Settings saved while a VAT window is open are forgotten (the settings
    // listener) and read again here at their next use, so the open window
    // needs no reopening.
    if (!current()) loadVatSettings();
    // The software producer's ID is read at each use, so one saved in the
    // settings while a VAT window is open counts at once.
    if (const QString saved = runtime::softwareProducerId(); !saved.isEmpty())
        current()->producerId = saved;
    return *current();
}

void setVatSettings(const VatSettings& settings) { current() = settings; }

QString readProtectedVatSetting(const QString& key) {
    const QString stored = core::ReadUserSettingText(kSection, key);
    if (stored.isEmpty()) return {};
    if (platform::secrets::isProtected(stored)) {
        try {
            return platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            return {};
        }
    }
    core::WriteSetting(u"HKCU"_s, kSection, key, u"S"_s, platform::secrets::protect(stored));
    return stored;
}

void loadVatSettings() {
    if (current()) return;
    VatSettings s;
    s.productionAddress = core::ReadUserSettingText(kSection, u"Tuotantopalvelu"_s);
    s.sandboxAddress = core::ReadUserSettingText(kSection, u"Hiekkalaatikko"_s);
    s.surfaceTestAddress = core::ReadUserSettingText(kSection, u"Pintatestipalvelu"_s);
    s.subscriptionKey = readProtectedVatSetting(u"Tilausavain"_s);
    s.surfaceTestId = core::ReadUserSettingText(kSection, u"PintatestiYtunnus"_s);
    s.surfaceTestPassword = readProtectedVatSetting(u"PintatestiSalasana"_s);
    s.producerId = runtime::softwareProducerId();
    s.softwareBookkeeping = textOr(u"OhjelmistoKirjanpito"_s, s.softwareBookkeeping);
    s.softwareInvoicing = textOr(u"OhjelmistoLaskutus"_s, s.softwareInvoicing);
    s.apiProductionHost = core::ReadUserSettingText(kSection, u"ApiTuotantopalvelu"_s);
    s.apiTestHost = core::ReadUserSettingText(kSection, u"ApiTestipalvelu"_s);
    s.apiTestId = core::ReadUserSettingText(kSection, u"ApiTestiYtunnus"_s);
    s.apiTestPassword = readProtectedVatSetting(u"ApiTestiSalasana"_s);
    s.developerRelayHost = core::ReadUserSettingText(kSection, u"KehittajanValityspalvelin"_s);
    s.efilingServiceName = core::ReadUserSettingText(kSection, u"Asiointipalvelu"_s);
    s.authorisationService = core::ReadUserSettingText(kSection, u"Valtuutuspalvelu"_s);
    s.makerWebAddress = core::ReadUserSettingText(kSection, u"Verkkosivu"_s);
    s.supportEmail = core::ReadUserSettingText(kSection, u"Tukisahkoposti"_s);
    current() = s;
}

void forgetVatSettings() { current().reset(); }

}  // namespace kx::filings::vat
