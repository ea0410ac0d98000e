#include "invoicing/metered/meters_openers.h"

#include "core/context.h"
#include "dispatch/handover.h"
#include "core/database.h"
#include "dispatch/openers.h"
#include "invoicing/metered/meters.h"
#include "invoicing/metered/estimates_window.h"
#include "invoicing/metered/price_change_window.h"
#include "invoicing/metered/readings_window.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

// Shows the one window of its kind again, or loads and shows it as a window
// of its own; a load that sets LatausKeskeytetty leaves it to be unloaded.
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
                w->Form_Load();
                if (dispatch::LatausKeskeytetty) {
                    result.latausKeskeytetty = true;
                    return result;
                }
                w->show();
                return result;
            },
            [window] { window()->close(); }};
}

dispatch::OpenResult runHousekeeping(const dispatch::OpenRequest&) {
    dispatch::OpenResult result;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) && !db.isOpen()) {
        result.flag = -1;
        return result;
    }
    result.flag = PaivitaMittarilukemat(db, {QDate::currentDate()}).flag;
    return result;
}

}  // namespace

void registerMeterWindows() {
    dispatch::registerOpener(u"PaivitaMittarilukemat"_s, {&runHousekeeping, {}});
    dispatch::registerOpener(u"MittLukemat"_s, windowOpener(&mittLukematWindow));
    dispatch::registerOpener(u"frmArvio"_s, windowOpener(&frmArvioWindow));
    dispatch::registerOpener(u"Vesilaskut_hintamuutokset"_s, windowOpener(&hintamuutoksetWindow));
}

}  // namespace kx::invoicing::metered
