#include "bookkeeping/precompute/cost_centre_figures.h"

#include "bookkeeping/chart/cost_centres.h"
#include "bookkeeping/precompute/period_balances.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;

namespace kx::bookkeeping {

int LaskeKustannuspaikat(Database& db, bool english, const QDate& start, const QDate& end,
                         const std::function<bool(const QString&)>& beforeRow) {
    platform::db::Transaction transaction;
    if (english) updateCostCentreAccounts(db, true);
    const int written = fillCostCentreAmounts(db, db, english, start, end, beforeRow);
    if (written < 0) {
        transaction.rollback();
        platform::ui::MsgBox(english ? u"Action cancelled."_s : u"Laskenta keskeytetty."_s,
                             platform::ui::style::Information);
        return -1;
    }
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
        const bool english = core::englishEdition();
        Database db = Database::open(core::TietokantaPolku);
        if (english) {
            // The English figures are quick to write and have no window.
            r.accepted = LaskeKustannuspaikat(db, true, start, end) >= 0;
            return r;
        }
        runtime::WaitForm1 window;
        window.setWindowTitle(u"Kustannuspaikkojen laskenta"_s);
        window.Label1->setText(u"Ajalta "_s + request.values.value(0) + u" - "_s +
                               request.values.value(1) + u".  Odota!"_s);
        window.Panel3D1->setText(u"TILIT"_s);
        window.Panel3D2->setText(u"VIENNIT"_s);
        window.show();
        QCoreApplication::processEvents();
        int count = 0;
        const int written = LaskeKustannuspaikat(db, false, start, end, [&](const QString& account) {
            QCoreApplication::processEvents();
            if (window.abortRequested()) return true;
            // The panel moves on every eleventh row only.
            if (++count > 10) {
                count = 0;
                window.Panel3D3->setText(account);
            }
            return false;
        });
        r.accepted = written >= 0;
        return r;
    };
    dispatch::registerOpener(u"LaskeKustannuspaikat"_s, opener);
}

}  // namespace kx::bookkeeping
