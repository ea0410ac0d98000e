#include "payroll/window/payroll_report_openers.h"

#include "core/database.h"
#include "dispatch/openers.h"
#include "payroll/report_sums.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

// The report road hands the report's selection as a bound condition; the
// errors go back to the road's own handling.
template <typename F>
dispatch::Opener onSelection(F routine) {
    return {[routine](const dispatch::OpenRequest& request) {
                dispatch::OpenResult result;
                platform::db::Database db;
                if (!core::AvaaTietokanta(db) || !db.isOpen()) {
                    result.flag = -1;
                    return result;
                }
                routine(db, PaySelection{request.argument, request.parameters});
                result.accepted = true;
                return result;
            },
            {}};
}

}  // namespace

void registerPayrollReportOpeners() {
    dispatch::registerOpener(u"HaePalkkasummat"_s, onSelection(&HaePalkkasummat));
    dispatch::registerOpener(u"JaaKustannuspaikoille"_s, onSelection(&JaaKustannuspaikoille));
}

}  // namespace kx::payroll
