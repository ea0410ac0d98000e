#include "filings/vat/windows/vat_openers.h"

#include "dispatch/openers.h"
#include "filings/vat/windows/ALV_ilmoitus.h"
#include "filings/vat/windows/ALV_ilmoitus_VeroAPI.h"
#include "filings/vat/windows/Kausiveroilmoitus.h"
#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"
#include "shell/MDIForm1.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {

// One window kept by the program: made and loaded on first use and after it
// was closed, prepared with its InitForm text when the command gives one.
template <class Window, class Prepare>
dispatch::Opener vatWindowOpener(QPointer<Window>& window, Prepare prepare) {
    dispatch::Opener opener;
    opener.open = [&window, prepare](const dispatch::OpenRequest& request) {
        if (!window || !window->isVisible()) {
            delete window.data();
            window = new Window(shell::MDIForm1::instance());
            window->setWindowFlag(Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
            prepare(*window, request);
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

void registerVatWindows() {
    static QPointer<KausiveroilmoitusALV_VeroAPI> periodic;
    static QPointer<ALV_ilmoitus_VeroAPI> summary;
    static QPointer<Kausiveroilmoitus> apiPeriodic;
    static QPointer<ALV_ilmoitus> apiSummary;
    dispatch::registerOpener(
        u"Kausiveroilmoitus"_s,
        vatWindowOpener(apiPeriodic, [](Kausiveroilmoitus& w, const dispatch::OpenRequest& r) {
            w.InitForm(r.initForm.value_or(u"Kausiveroilmoitus"_s));
        }));
    dispatch::registerOpener(
        u"ALV_ilmoitus"_s,
        vatWindowOpener(apiSummary, [](ALV_ilmoitus&, const dispatch::OpenRequest&) {}));
    dispatch::registerOpener(u"KausiveroilmoitusALV_VeroAPI"_s,
                             vatWindowOpener(periodic, [](KausiveroilmoitusALV_VeroAPI& w,
                                                          const dispatch::OpenRequest& r) {
                                 w.InitForm(r.initForm.value_or(u"Kausiveroilmoitus"_s));
                             }));
    dispatch::registerOpener(
        u"ALV_ilmoitus_VeroAPI"_s,
        vatWindowOpener(summary, [](ALV_ilmoitus_VeroAPI&, const dispatch::OpenRequest&) {}));
}

}  // namespace kx::filings::vat
