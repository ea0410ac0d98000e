#include "bookkeeping/precompute/cost_centre_figures.h"

#include "bookkeeping/chart/cost_centres.h"
#include "bookkeeping/precompute/period_balances.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;

namespace kx::bookkeeping {

int LaskeKustannuspaikat(Database& db, bool english, const QDate& start, const QDate& end) {
    platform::db::Transaction transaction;
    if (english) updateCostCentreAccounts(db, true);
    const int written = fillCostCentreAmounts(db, db, english, start, end);
    recordReportPeriod(db, english, start, end);
    transaction.commit();
    return written;
}

void registerCostCentreFiguresOpener() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        dispatch::OpenResult r;
        QDate start, end;
        if (!readReportRange(request.values, start, end)) {
            r.flag = 1;
            return r;
        }
        Database db = Database::open(core::TietokantaPolku);
        LaskeKustannuspaikat(db, core::englishEdition(), start, end);
        r.accepted = true;
        return r;
    };
    dispatch::registerOpener(u"LaskeKustannuspaikat"_s, opener);
}

}  // namespace kx::bookkeeping
