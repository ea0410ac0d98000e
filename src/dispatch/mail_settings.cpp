#include "dispatch/mail_settings.h"

#include "core/context.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/windows1252.h"
#include "shell/app_settings.h"

#include <QFile>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

const QString kSection = u"SendMail"_s;
const QString kOptionKey = u"USEvbSendMail"_s;
const QString kPasswordKey = u"Password"_s;

QString fileText(const QString& path) {
    if (!core::TiedostoOlemassa(path)) return {};
    return core::readTextFile(path, 120000);
}

QString iniValue(const QString& key) {
    if (core::IniTiedosto.isEmpty() || !QFile::exists(core::IniTiedosto)) return {};
    QString path = core::IniTiedosto;
    QString section = u"Relay"_s;
    return core::LueAsetus(path, section, key).trimmed();
}

}  // namespace

RelaySettings relaySettings() {
    RelaySettings relay;
    relay.server = iniValue(u"RelayServer"_s);
    relay.user = iniValue(u"RelayUser"_s);
    relay.password = iniValue(u"RelayPassword"_s);
    relay.sender = iniValue(u"RelaySender"_s);
    return relay;
}

int ToInt(const QString& text, int min, int max) {
    const double value = core::leadingNumber(text.trimmed());
    double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded)) rounded = 0;
    if (rounded < min) return min;
    if (rounded > max) return max;
    return static_cast<int>(rounded);
}

QString passwordKey() { return u"K"_s; }

QString PwdCreate(const QString& password, const QString& key) {
    const int offset = key.isEmpty() ? 0 : std::max(platform::windows1252Code(key[0].unicode()), 0);
    QString stored;
    for (const QChar c : password) {
        int code = platform::windows1252Code(c.unicode());
        if (code < 0) code = '?';
        stored += QString::number(code + offset).rightJustified(3, u'0');
    }
    return stored;
}

QString PwdRead(const QString& stored, const QString& key) {
    const int offset = key.isEmpty() ? 0 : std::max(platform::windows1252Code(key[0].unicode()), 0);
    QString password;
    for (qsizetype i = 0; i + 3 <= stored.size(); i += 3) {
        bool ok = false;
        const int code = stored.mid(i, 3).toInt(&ok) - offset;
        if (!ok || code < 0 || code > 255) continue;
        password += platform::windows1252Char(code);
    }
    return password;
}

QString companyMailSettingsFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"email_settings.txt"_s));
}

QString programMailSettingsFile() { return core::programFolder() + u"email_settings.txt"_s; }

void readCompanyMailSettings(MailSettings& s) {
    const QString text = fileText(companyMailSettingsFile());
    if (text.isEmpty()) return;
    s.from = core::HaeAsetusArvo(text, u"From"_s);
    s.copyToSender = ToInt(core::HaeAsetusArvo(text, u"CopyToSender"_s), 0, 1);
    s.saveMessageText = ToInt(core::HaeAsetusArvo(text, u"SaveMessageText"_s), 0, 1);
}

void readProgramMailSettings(MailSettings& s) {
    const QString path = programMailSettingsFile();
    const QString text = fileText(path);
    const QString option = core::HaeAsetusArvo(text, u"Server"_s);
    s.option = option.isEmpty() ? kOptionRelay : ToInt(option, 0, 2);
    s.server = core::HaeAsetusArvo(text, u"ServerURL"_s).trimmed();
    const QString port = core::HaeAsetusArvo(text, u"Port"_s);
    if (port.isEmpty()) {
        s.port = u"465"_s;
    } else {
        // A port that is no number leaves the field empty, and the send
        // then asks for one.
        bool ok = false;
        const double value = port.trimmed().toDouble(&ok);
        s.port = ok ? QString::number(static_cast<long long>(std::nearbyint(value))) : QString();
    }
    const QString ssl = core::HaeAsetusArvo(text, u"Ssl"_s);
    s.ssl = ssl.isEmpty() ? 1 : ToInt(ssl, 0, 1);
    const QString auth = core::HaeAsetusArvo(text, u"Auth"_s);
    s.auth = auth.isEmpty() ? 1 : ToInt(auth, 0, 1);
    s.user = core::HaeAsetusArvo(text, u"User"_s).trimmed();
    s.password = readMailPassword();
    // An earlier version kept the password in this file, readable to anyone
    // who can read the program folder. It moves into the user's protected
    // store once, and the file keeps an empty line.
    const QString old = core::HaeAsetusArvo(text, kPasswordKey).trimmed();
    if (!old.isEmpty()) {
        s.password = PwdRead(old, passwordKey());
        storeMailPassword(s.password);
        core::TallennaTiedostoAsetus(path, kPasswordKey, QString());
    }
}

void writeCompanyMailSettings(const MailSettings& s) {
    const QString path = companyMailSettingsFile();
    core::TallennaTiedostoAsetus(path, u"From"_s, s.from);
    core::TallennaTiedostoAsetus(path, u"CopyToSender"_s, QString::number(s.copyToSender));
    core::TallennaTiedostoAsetus(path, u"SaveMessageText"_s, QString::number(s.saveMessageText));
}

void writeProgramMailSettings(const MailSettings& s) {
    const QString path = programMailSettingsFile();
    core::TallennaTiedostoAsetus(path, u"Server"_s, QString::number(s.option));
    core::TallennaTiedostoAsetus(path, u"ServerURL"_s, s.server);
    core::TallennaTiedostoAsetus(path, u"Port"_s, s.port);
    core::TallennaTiedostoAsetus(path, u"Ssl"_s, QString::number(s.ssl));
    core::TallennaTiedostoAsetus(path, u"Auth"_s, QString::number(s.auth));
    core::TallennaTiedostoAsetus(path, u"User"_s, s.user);
    storeMailPassword(s.password);
    writeSendMailOption(QString::number(s.option));
}

QString readMailPassword() {
    const QString stored = shell::GetSetting(kSection, kPasswordKey);
    if (stored.isEmpty() || !platform::secrets::isProtected(stored)) return {};
    try {
        return platform::secrets::unprotect(stored);
    } catch (const platform::Error&) {
        // Protected for another user or damaged: the user types it again.
        return {};
    }
}

void storeMailPassword(const QString& password) {
    shell::SaveSetting(kSection, kPasswordKey,
                       password.isEmpty() ? QString() : platform::secrets::protect(password));
}

QString readSendMailOption() { return shell::GetSetting(kSection, kOptionKey); }

void writeSendMailOption(const QString& option) { shell::SaveSetting(kSection, kOptionKey, option); }

void applyOptionPresets(MailSettings& s, int option, const RelaySettings& relay) {
    s.option = option;
    if (option == kOptionOwnServer) {
        if (!relay.server.isEmpty() && s.server == relay.server) s.server.clear();
        if (!relay.user.isEmpty() && s.user.compare(relay.user, Qt::CaseInsensitive) == 0) {
            s.user.clear();
            s.password.clear();
        }
        return;
    }
    s.port = u"465"_s;
    s.auth = 1;
    s.ssl = 1;
    s.server = relay.server;
}

}  // namespace kx::dispatch
