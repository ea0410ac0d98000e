/*
 * Reads the shipped Finnish help text anew at each call and turns a failed read into an empty
 * text.
 */
#include "admin/backup/backup_help.h"

#include "core/context.h"
#include "core/files.h"

namespace kx::admin::backup {

QString FinnishBackupHelp() {
    const QString path =
        core::shippedDataFolder() + QStringLiteral("translation/backup_help_fi.txt");
    try {
        return core::readTextFile(path);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kx::admin::backup
