#include "tools/translation/tool_settings.h"

#include "core/context.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/app_settings.h"

namespace kx::tools {

namespace {

const QString kSection = QStringLiteral("Translate");

void save(const QString& key, const QString& value) {
    try {
        shell::SaveSetting(kSection, key, value);
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(e.text(), platform::ui::style::Exclamation);
    }
}

}  // namespace

QString projectsFolderSetting() {
    return shell::GetSetting(kSection, QStringLiteral("ProjectsFolder"),
                             core::programFolder() + QStringLiteral("src"));
}

void saveProjectsFolderSetting(const QString& folder) { save(QStringLiteral("ProjectsFolder"), folder); }

QString terminologyFileSetting() {
    return shell::GetSetting(kSection, QStringLiteral("TerminologyFile"),
                             core::shippedDataFolder() + QStringLiteral("translation/translations.tsv"));
}

void saveTerminologyFileSetting(const QString& path) { save(QStringLiteral("TerminologyFile"), path); }

}  // namespace kx::tools
