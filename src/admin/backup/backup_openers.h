#pragma once

namespace kx::admin::backup {

// "frmBackup" for the dispatcher: loaded, shown modally, unloaded when closed.
void registerBackupWindow();

}  // namespace kx::admin::backup
