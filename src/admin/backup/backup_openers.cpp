/*
 * Registers the backup window's opener, whose open and unload share one window instance.
 */
#include "admin/backup/backup_openers.h"

#include "admin/backup/frmBackup.h"
#include "admin/modal_window_opener.h"

namespace kx::admin::backup {

void registerBackupWindow() {
    // Static because the opener keeps a reference to it beyond this call.
    static QPointer<frmBackup> window;
    dispatch::registerOpener(
        QStringLiteral("frmBackup"),
        modalWindowOpener<frmBackup>(window, [](frmBackup& w) { return w.tag(); }));
}

}  // namespace kx::admin::backup
