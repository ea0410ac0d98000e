#include "filings/efiling/tyvi_transfer.h"

#include "filings/efiling/stored_password.h"

#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/version.h"
#include "core/xml_text.h"
#include "filings/efiling/tyvi_log.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

namespace ui = kx::platform::ui;

namespace {

std::optional<TyviSettings>& current() {
    static std::optional<TyviSettings> settings;
    return settings;
}

const QString kHeaders =
    u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;
const QString kSendPage = u"/tyvi/report_to_db.php"_s;
const QString kCheckPage = u"/tyvi/testi_ilmoitin_fi.php"_s;

QString post(const QString& page, const QString& body) {
    return runtime::WebRequest(runtime::httpClientConfig().relayHost, u"https"_s, page, body,
                               kHeaders);
}

// The log rows of an accepted send: each return that had text.
void logAccepted(platform::db::Database& db, const shell::EfilingTransfer& t,
                 const TyviLogin& login) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString host = runtime::httpClientConfig().relayHost;
    auto add = [&](const QString& kausi, const QString& jakso, const QString& numero,
                   const QString& lomake, const QString& text) {
        if (core::SiistiTeksti(text).isEmpty()) return;
        lisaaTyviLahetys(db, {QString(), kausi, jakso, numero, lomake, now, login.ytunnus, host,
                              core::SiistiTeksti(text)});
    };
    try {
        add(t.kausi, t.jakso, t.lomakenumero, t.lomake, t.postdata);
        add(t.kausiALV, t.jaksoALV, t.lomakenumeroALV, t.lomakeALV, t.postdataALV);
    } catch (const platform::Error& e) {
        // The transfer was accepted all the same; the user hears why its
        // log row is missing.
        core::KasitteleVirhe(e);
    }
}

QString missing(const QStringList& captions) {
    return captions.isEmpty() ? QString() : u"Merkitse "_s + captions.join(u", "_s);
}

}  // namespace

const TyviSettings& tyviSettings() {
    static const TyviSettings none;
    return current() ? *current() : none;
}

void setTyviSettings(const TyviSettings& settings) { current() = settings; }

void loadTyviSettings() {
    if (current()) return;
    const QString section = u"Tyvi"_s;
    TyviSettings s;
    s.palvelu = core::ReadUserSettingText(section, u"Palvelu"_s);
    s.webAddress = core::ReadUserSettingText(section, u"Verkko-osoite"_s);
    s.remoteUrl = core::ReadUserSettingText(section, u"Vastaanottaja"_s);
    s.remoteName = core::ReadUserSettingText(section, u"VastaanottajanNimi"_s);
    current() = s;
}

QString tyviAsetustiedosto() { return core::TyoPolku(core::YhtionTiedosto(u"TyviElma.fld"_s)); }

TyviLogin lueTyviKirjautuminen() {
    const QString file = tyviAsetustiedosto();
    TyviLogin login;
    login.ytunnus = core::LueTiedostoAsetus(file, u"Ytunnus"_s);
    login.katsotunnus = core::LueTiedostoAsetus(file, u"Katsotunnus"_s);
    login.kayttajatunnus = core::LueTiedostoAsetus(file, u"Käyttäjätunnus"_s);
    login.salasana = lueSalasana(file);
    login.tallennaSalasana = !login.salasana.isEmpty();
    return login;
}

void tallennaTyviKirjautuminen(const TyviLogin& login) {
    const QString file = tyviAsetustiedosto();
    core::TallennaTiedostoAsetus(file, u"Ytunnus"_s, login.ytunnus);
    core::TallennaTiedostoAsetus(file, u"Katsotunnus"_s, login.katsotunnus);
    core::TallennaTiedostoAsetus(file, u"Käyttäjätunnus"_s, login.kayttajatunnus);
    tallennaSalasana(file, login.tallennaSalasana ? login.salasana : QString());
}

QString puuttuvatLahetykselta(const TyviLogin& login) {
    QStringList captions;
    if (login.ytunnus.isEmpty()) captions << u"Y-tunnus"_s;
    if (login.salasana.isEmpty()) captions << u"Salasana"_s;
    if (login.katsotunnus.isEmpty()) captions << u"KATSO -tunnus"_s;
    if (login.kayttajatunnus.isEmpty()) captions << u"Käyttäjätunnus"_s;
    return missing(captions);
}

QString puuttuvatTarkistukselta(const TyviLogin& login) {
    QStringList captions;
    if (login.ytunnus.isEmpty()) captions << u"y-tunnus"_s;
    if (login.salasana.isEmpty()) captions << u"salasana"_s;
    return missing(captions);
}

TyviVastausLuku lueTyviVastaus(const QString& answer) {
    if (answer.left(3) == u"000") {
        QString shown = answer;
        return {TyviVastaus::Hyvaksytty, shown.remove(u"000 "_s)};
    }
    if (answer.left(4) == u"003 ")
        return {TyviVastaus::SamaJakso,
                answer + u"\r\n\r\nTallennetaanko uusi ilmoitus samalta jaksolta?"_s};
    return {TyviVastaus::Virhe, u"Virhetilanne\r\n\r\n"_s + answer.left(500)};
}

int TyviSiirtoOk(const QString& answer, const QString& /*address*/) {
    const TyviVastausLuku read = lueTyviVastaus(answer);
    switch (read.kind) {
        case TyviVastaus::Hyvaksytty:
            ui::MsgBox(read.message, ui::style::Information);
            return -1;
        case TyviVastaus::SamaJakso:
            return ui::MsgBox(read.message, ui::style::YesNo | ui::style::Information) ==
                           ui::answer::Yes
                       ? 9
                       : 0;
        case TyviVastaus::Virhe:
            break;
    }
    ui::MsgBox(read.message, ui::style::Critical);
    return 0;
}

QString lahetettavaAineisto(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    const QString a = core::SiistiTeksti(first);
    const QString b = core::SiistiTeksti(second);
    if (b.isEmpty()) return a;
    if (a.isEmpty()) return b;
    return a + u"\r\n"_s + b;
}

QString recordsValue(const QString& text) {
    QString value = text;
    return value.replace(u"\r\n"_s, u"<br>"_s);
}

QString softwareText() {
    return u"KX4700 %1.%2.%3"_s.arg(core::kVersionMajor)
        .arg(core::kVersionMinor)
        .arg(core::kVersionRevision);
}

QString lahetysRunko(const TyviLogin& login, const shell::EfilingTransfer& t, const QString& text) {
    const QStringList names{u"username"_s, u"password"_s,  u"software"_s,      u"test"_s,
                            u"katso-id"_s, u"protocol"_s,  u"remoteurl"_s,     u"period"_s,
                            u"period_length"_s, u"form"_s, u"records"_s};
    return runtime::BuildQuery(
        names, {login.ytunnus, login.salasana, softwareText(), QString(), login.katsotunnus,
                u"https"_s, tyviSettings().remoteUrl, t.kausi, t.jakso, t.lomake,
                recordsValue(text)});
}

QString tarkistusRunko(const QString& text) {
    return runtime::BuildQuery({u"records"_s}, {recordsValue(text)});
}

bool TyviLahetys(platform::db::Database& db, const shell::EfilingTransfer& transfer,
                 const TyviLogin& login, TyviToiminto toiminto) {
    const QString text = lahetettavaAineisto(transfer.postdata, transfer.postdataALV);
    if (toiminto == TyviToiminto::Tarkista) {
        QString answer = post(kCheckPage, tarkistusRunko(text));
        core::KorjaaSkandit(answer);
        ui::MsgBox(u"Aineiston tarkistus verottajan "_s + tyviSettings().remoteName +
                       u" -palvelussa.\r\n\r\n"_s + answer,
                   ui::style::Information);
        return false;
    }
    const QString body = lahetysRunko(login, transfer, text);
    const QString address = runtime::httpClientConfig().relayHost + kSendPage;
    int result = TyviSiirtoOk(post(kSendPage, body), address);
    // One more post at most: a second same-period answer is a refusal, told
    // as an error without the question.
    if (result == 9) {
        const QString again = post(kSendPage, body + u"&add=1"_s);
        if (lueTyviVastaus(again).kind == TyviVastaus::SamaJakso) {
            ui::MsgBox(u"Virhetilanne\r\n\r\n"_s + again.left(500), ui::style::Critical);
            result = 0;
        } else {
            result = TyviSiirtoOk(again, address);
        }
    }
    if (result != -1) return false;
    logAccepted(db, transfer, login);
    return true;
}

QString lahetetytOsoite() {
    QString base = tyviSettings().webAddress;
    while (base.endsWith(u'/')) base.chop(1);
    return base + u"/tyvi/index.php"_s;
}

}  // namespace kx::filings::efiling
