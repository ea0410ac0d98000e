#include "purchases/openers.h"

#include "dispatch/openers.h"
#include "purchases/Ostolaskut.h"
#include "purchases/SEPAOstolaskut.h"
#include "purchases/frmTuoOstolaskuja.h"
#include "purchases/status.h"
#include "shell/MDIForm1.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace kx::purchases {

namespace {

template <class Window>
dispatch::Opener openerOf(QPointer<Window>& instance) {
    dispatch::Opener opener;
    opener.open = [&instance](const dispatch::OpenRequest& request) {
        if (!instance) {
            instance = new Window;
            if (request.caption) instance->setWindowTitle(*request.caption);
            instance->Form_Load();
        }
        if (request.caption) instance->setWindowTitle(*request.caption);
        if (request.tag) instance->setTag(*request.tag);
        if (request.buttonCaption) instance->Command1->setText(*request.buttonCaption);
        if (request.show != dispatch::ShowKind::Load) {
            shell::MDIForm1* main = shell::MDIForm1::instance();
            if (main && !instance->parentWidget())
                main->addChildWindow(instance);
            else if (instance->parentWidget())
                instance->parentWidget()->show();
            instance->show();
            instance->raise();
        }
        return dispatch::OpenResult{instance->tag()};
    };
    opener.unload = [&instance] {
        if (!instance) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(instance->parentWidget()))
            sub->close();
        else
            instance->close();
    };
    return opener;
}

}  // namespace

void registerPurchaseOpeners() {
    static QPointer<SEPAOstolaskut> sepa;
    static QPointer<Ostolaskut> domestic;
    dispatch::registerOpener(QStringLiteral("SEPAOstolaskut"), openerOf(sepa));
    dispatch::registerOpener(QStringLiteral("Ostolaskut"), openerOf(domestic));
    static QPointer<frmTuoOstolaskuja> import;
    dispatch::registerOpener(QStringLiteral("frmTuoOstolaskuja"), openerOf(import));
    registerPaymentStatusRoutine();
}

}  // namespace kx::purchases
