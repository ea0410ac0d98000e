#pragma once

#include <QString>

namespace kx::admin::backup {

// The backup window's Finnish help, shipped as data/translation/backup_help_fi.txt;
// empty when the file is missing.
QString FinnishBackupHelp();

}  // namespace kx::admin::backup
