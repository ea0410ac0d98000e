#include "payroll/inputs/input_openers.h"

#include "dispatch/openers.h"
#include "dispatch/single_window_opener.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/inputs/LaskentatietojenHaku.h"
#include "payroll/inputs/VerokorttienHaku.h"
#include "payroll/inputs/VeroprosenttiHaku.h"
#include "payroll/inputs/tax_service_settings.h"
#include "runtime/service_settings.h"
#include "payroll/inputs/payroll_rates.h"
#include "payroll/inputs/starter_pay_types.h"
#include "shell/MDIForm1.h"
#include "shell/shell_hooks.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

void registerPayrollInputWindows() {
    runtime::addServiceSettingsListener([] { forgetTaxServiceSettings(); });
    // A new payroll company (a new working folder's first, or one made
    // later) pays its first pays with the standard pay types, at the shipped
    // rates of a named year; the rates fill the benefit and allowance types'
    // prices, so the types are written first.
    shell::shellHooks().payrollStarterCompany = [](const QString& path, const QString& name) {
        platform::db::Database db = platform::db::Database::open(path);
        writeStarterPayTypes(db);
        writeStarterRates(db, name);
    };
    static QPointer<VeroprosenttiHaku> rest;
    static QPointer<VerokorttienHaku> transfer;
    dispatch::registerOpener(u"VeroprosenttiHaku"_s, dispatch::singleWindowOpener(rest));
    dispatch::registerOpener(u"VerokorttienHaku"_s, dispatch::singleWindowOpener(transfer));
    dispatch::Opener rates;
    rates.open = [](const dispatch::OpenRequest& request) {
        // Built afresh each time: lists, table and values come from the
        // databases and the rates text.
        LaskentatietojenHaku window(shell::MDIForm1::instance());
        if (request.tag) window.setTag(*request.tag);
        window.Form_Load();
        if (request.show != dispatch::ShowKind::Load) window.exec();
        return dispatch::OpenResult{window.tag()};
    };
    dispatch::registerOpener(u"LaskentatietojenHaku"_s, rates);
    imports::registerPayImportWindows();
}

}  // namespace kx::payroll::inputs
