#include "admin/statistics/statistics_openers.h"

#include "admin/statistics/frmTilastot.h"
#include "dispatch/openers.h"

#include <QPointer>

namespace kx::admin::statistics {

namespace {

QPointer<frmTilastot>& instance() {
    static QPointer<frmTilastot> window;
    return window;
}

dispatch::OpenResult openStatistics(const dispatch::OpenRequest& request) {
    QPointer<frmTilastot>& window = instance();
    if (!window) {
        window = new frmTilastot;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Form_Load();
    }
    if (request.tag) window->setTag(*request.tag);
    if (request.show == dispatch::ShowKind::Modeless || request.show == dispatch::ShowKind::Modal) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return {window->tag()};
}

void unloadStatistics() {
    if (QPointer<frmTilastot>& window = instance()) window->close();
}

}  // namespace

void registerStatisticsWindow() {
    dispatch::registerOpener(QStringLiteral("frmTilastot"), {openStatistics, unloadStatistics});
}

}  // namespace kx::admin::statistics
