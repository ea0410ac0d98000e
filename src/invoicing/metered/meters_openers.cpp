#include "invoicing/metered/meters_openers.h"

#include "core/context.h"
#include "core/database.h"
#include "dispatch/openers.h"
#include "invoicing/metered/billing_basis.h"
#include "invoicing/metered/estimates_window.h"
#include "invoicing/metered/meters.h"
#include "invoicing/metered/price_change_window.h"
#include "invoicing/metered/readings_form.h"
#include "invoicing/metered/readings_window.h"
#include "invoicing/single_window_opener.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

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
    registerBillingBasisForm();
    registerReadingsForm();
    dispatch::registerOpener(u"PaivitaMittarilukemat"_s, {&runHousekeeping, {}});
    dispatch::registerOpener(u"MittLukemat"_s, singleWindowOpener(&mittLukematWindow));
    dispatch::registerOpener(u"frmArvio"_s, singleWindowOpener(&frmArvioWindow));
    dispatch::registerOpener(u"Vesilaskut_hintamuutokset"_s,
                             singleWindowOpener(&hintamuutoksetWindow));
}

}  // namespace kx::invoicing::metered
