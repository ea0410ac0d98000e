#include "shell/app_settings.h"

#include "core/ini_settings.h"
#include "platform/error.h"
#include "shell/shell_context.h"

#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

QString settingsKeyPath(const QString& section) {
    // The same key as the database login keeps its values under.
    return u"Software/KX4700/"_s + QString::fromLatin1(kExecutableName) + u'/' + section;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    QVariant value;
    core::ReadSetting(u"HKCU"_s, settingsKeyPath(section), key, u"S"_s, defaultValue, value);
    return value.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    const int status = core::WriteSetting(u"HKCU"_s, settingsKeyPath(section), key, u"S"_s, value);
    if (status == core::SettingDone) return;
    throw platform::Error(
        platform::errc::PermissionDenied,
        platform::englishTexts()
            ? u"The setting %1 cannot be saved: %2"_s.arg(key, core::registryStoreFile())
            : u"Asetusta %1 ei voi tallentaa: %2"_s.arg(key, core::registryStoreFile()));
}

}  // namespace kx::shell
