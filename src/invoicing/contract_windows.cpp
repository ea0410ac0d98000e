#include "invoicing/contract_windows.h"

#include "dispatch/openers.h"
#include "invoicing/Laskujen_muodostus.h"
#include "invoicing/Laskutustiedot.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing {

namespace {

// Shows the one window of its kind again, or opens it.
template <typename W>
dispatch::Opener windowOpener(W* (*window)()) {
    return {[window](const dispatch::OpenRequest&) {
                dispatch::OpenResult result;
                W* w = window();
                if (w->isVisible()) {
                    w->raise();
                    w->activateWindow();
                    return result;
                }
                if (!w->open()) {
                    result.latausKeskeytetty = true;
                    w->close();
                    return result;
                }
                w->show();
                return result;
            },
            [window] { window()->close(); }};
}

}  // namespace

void registerContractWindows() {
    dispatch::registerOpener(u"Laskutustiedot"_s, windowOpener(&laskutustiedotWindow));
    dispatch::registerOpener(u"Laskujen_muodostus"_s, windowOpener(&laskujenMuodostusWindow));
}

}  // namespace kx::invoicing
