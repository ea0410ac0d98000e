#include "admin/backup/backup_openers.h"

#include "admin/backup/frmBackup.h"
#include "dispatch/openers.h"
#include "shell/MDIForm1.h"

#include <QPointer>

namespace kx::admin::backup {

namespace {

QPointer<frmBackup>& instance() {
    static QPointer<frmBackup> window;
    return window;
}

dispatch::OpenResult openBackup(const dispatch::OpenRequest& request) {
    QPointer<frmBackup>& window = instance();
    if (!window) {
        window = new frmBackup(shell::MDIForm1::instance());
        window->Form_Load();
    }
    if (request.tag) window->setTag(*request.tag);
    dispatch::OpenResult result{window->tag()};
    switch (request.show) {
        case dispatch::ShowKind::Modal:
            window->exec();
            // Closing unloads it.
            delete window.data();
            break;
        case dispatch::ShowKind::Modeless:
            window->show();
            window->raise();
            break;
        case dispatch::ShowKind::Load:
        case dispatch::ShowKind::Run:
            break;
    }
    return result;
}

void unloadBackup() {
    if (QPointer<frmBackup>& window = instance()) {
        window->close();
        delete window.data();
    }
}

}  // namespace

void registerBackupWindow() {
    dispatch::registerOpener(QStringLiteral("frmBackup"), {openBackup, unloadBackup});
}

}  // namespace kx::admin::backup
