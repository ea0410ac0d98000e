#include "filings/filing_openers.h"

#include "dispatch/single_window_opener.h"
#include "dispatch/window_opener.h"
#include "filings/transport/register_settings.h"
#include "filings/vat/vat_settings.h"
#include "filings/vat/windows/vat_openers.h"
#include "filings/windows/PIlmoitusKatre.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "filings/windows/PIlmoitusKatreVarmenneUusi.h"
#include "runtime/service_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

namespace {

// The filing window is kept once, a child window of the main window as the
// other windows of a pay run: a command while it is open shows it on the
// command's tab without loading it again; a refused opening unloads it.
dispatch::Opener filingWindowOpener() {
    static QPointer<PIlmoitusKatre> window;
    static const dispatch::Opener child = dispatch::windowOpener(window);
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        // A window of its own (no main window to hold it) that was closed is
        // loaded afresh, as a closed child window goes with its frame.
        if (window && !qobject_cast<QMdiSubWindow*>(window->parentWidget()) && !window->isVisible())
            delete window.data();
        dispatch::OpenResult result = child.open(request);
        if (!window) return result;
        if (window->latausKeskeytetty()) {
            result.latausKeskeytetty = true;
            child.unload();
            return result;
        }
        window->showTab(request.tab.value_or(0));
        result.tag = window->tag();
        return result;
    };
    opener.unload = [] { child.unload(); };
    return opener;
}

}  // namespace

void registerFilingWindows() {
    dispatch::registerOpener(u"PIlmoitusKatre"_s, filingWindowOpener());
    static QPointer<PIlmoitusKatreVarmenne> retrieval;
    static QPointer<PIlmoitusKatreVarmenneUusi> renewal;
    dispatch::registerOpener(u"PIlmoitusKatreVarmenne"_s, dispatch::singleWindowOpener(retrieval));
    dispatch::registerOpener(u"PIlmoitusKatreVarmenneUusi"_s, dispatch::singleWindowOpener(renewal));
    vat::registerVatWindows();
    runtime::addServiceSettingsListener([] {
        forgetRegisterSettings();
        vat::forgetVatSettings();
    });
}

}  // namespace kx::filings
