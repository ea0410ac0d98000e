#include "filings/filing_openers.h"

#include "dispatch/openers.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "shell/MDIForm1.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

void registerFilingWindows() {
    // One modeless top-level certificate window, made anew after it was closed.
    static QPointer<PIlmoitusKatreVarmenne> certificate;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        if (!certificate || !certificate->isVisible()) {
            delete certificate.data();
            certificate = new PIlmoitusKatreVarmenne(shell::MDIForm1::instance());
            certificate->setWindowFlag(Qt::Window);
            certificate->setAttribute(Qt::WA_DeleteOnClose);
            certificate->Form_Load();
        }
        if (request.tag) certificate->setTag(*request.tag);
        if (request.show != dispatch::ShowKind::Load) {
            certificate->show();
            certificate->raise();
        }
        return dispatch::OpenResult{certificate->tag()};
    };
    opener.unload = [] {
        if (certificate) certificate->close();
    };
    dispatch::registerOpener(u"PIlmoitusKatreVarmenne"_s, opener);
}

}  // namespace kx::filings
