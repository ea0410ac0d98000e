#include "filings/filing_openers.h"

#include "dispatch/openers.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "filings/windows/PIlmoitusKatreVarmenneUusi.h"
#include "shell/MDIForm1.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

namespace {

// One modeless top-level instance of a certificate window, made and loaded
// on first use and again after it was closed.
template <class Window>
dispatch::Opener certificateOpener(QPointer<Window>& window) {
    dispatch::Opener opener;
    opener.open = [&window](const dispatch::OpenRequest& request) {
        if (!window || !window->isVisible()) {
            delete window.data();
            window = new Window(shell::MDIForm1::instance());
            window->setWindowFlag(Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
        }
        if (request.tag) window->setTag(*request.tag);
        if (request.show != dispatch::ShowKind::Load) {
            window->show();
            window->raise();
        }
        return dispatch::OpenResult{window->tag()};
    };
    opener.unload = [&window] {
        if (window) window->close();
    };
    return opener;
}

}  // namespace

void registerFilingWindows() {
    static QPointer<PIlmoitusKatreVarmenne> retrieval;
    static QPointer<PIlmoitusKatreVarmenneUusi> renewal;
    dispatch::registerOpener(u"PIlmoitusKatreVarmenne"_s, certificateOpener(retrieval));
    dispatch::registerOpener(u"PIlmoitusKatreVarmenneUusi"_s, certificateOpener(renewal));
}

}  // namespace kx::filings
