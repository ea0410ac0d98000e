#include "admin/update/update_settings.h"

#include "core/ini_settings.h"
#include "shell/shell_context.h"

#include <QVariant>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

namespace {

std::optional<UpdateSettings>& overridden() {
    static std::optional<UpdateSettings> settings;
    return settings;
}

QString stored(const QString& key) {
    QVariant value;
    core::ReadSetting(u"HKCU"_s, u"Paivitys"_s, key, u"S"_s, QString(), value);
    return value.toString().trimmed();
}

}  // namespace

UpdateSettings storedUpdateSettings() {
    UpdateSettings s;
    s.host = stored(u"Palvelin"_s);
    s.port = stored(u"Portti"_s).toInt();
    s.packagePath = stored(u"Pakettipolku"_s);
    s.publicKeyFile = stored(u"Avaintiedosto"_s);
    return s;
}

UpdateSettings updateSettings() {
    if (overridden()) return *overridden();
    return storedUpdateSettings();
}

void setUpdateSettings(const UpdateSettings& settings) { overridden() = settings; }
void resetUpdateSettings() { overridden().reset(); }

QString updateHostAddress(const UpdateSettings& settings) {
    QString host = settings.host;
    // Only https: a host written with a scheme keeps its name alone.
    for (const QString& scheme : {u"https://"_s, u"http://"_s})
        if (host.startsWith(scheme, Qt::CaseInsensitive)) host = host.mid(scheme.size());
    while (host.endsWith(u'/')) host.chop(1);
    if (settings.port > 0) host += u':' + QString::number(settings.port);
    return u"https://"_s + host;
}

QString packageFileName(const QString& version) {
    return QString::fromLatin1(shell::kExecutableName) + u'_' + version + u".zip"_s;
}

QString packagePathOnHost(const UpdateSettings& settings, const QString& version) {
    QString folder = settings.packagePath;
    if (!folder.startsWith(u'/')) folder.prepend(u'/');
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder + packageFileName(version);
}

}  // namespace kx::admin::update
