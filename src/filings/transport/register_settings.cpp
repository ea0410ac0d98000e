#include "filings/transport/register_settings.h"

#include "core/ini_settings.h"

#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

namespace {

struct Store {
    RegisterSettings settings;
    bool set = false;
};

Store& store() {
    static Store s;
    return s;
}

QString stored(const QString& key) {
    QVariant value;
    core::ReadSetting(u"HKCU"_s, u"Tulorekisteri"_s, key, u"S"_s, QString(), value);
    return value.toString().trimmed();
}

}  // namespace

const RegisterSettings& registerSettings() { return store().settings; }

void setRegisterSettings(const RegisterSettings& settings) {
    store().settings = settings;
    store().set = true;
}

void loadRegisterSettings() {
    if (store().set) return;
    RegisterSettings s;
    s.productionBase = stored(u"Tuotantopalvelu"_s);
    s.testBase = stored(u"Testipalvelu"_s);
    s.developerIds = stored(u"Kehittajatunnukset"_s).split(u';', Qt::SkipEmptyParts);
    for (QString& id : s.developerIds) id = id.trimmed();
    s.relayOperatorId = stored(u"ValityspalvelunYtunnus"_s);
    setRegisterSettings(s);
}

}  // namespace kx::filings
