#include "payroll/outputs/output_openers.h"

#include "payroll/outputs/frm_palkkaerittely_em.h"
#include "payroll/outputs/pension_windows.h"
#include "payroll/outputs/salary_file_window.h"
#include "payroll/outputs/tyel_tilitys.h"

namespace kx::payroll::outputs {

void registerPayrollOutputWindows() {
    registerPaySlipMailWindow();
    registerTyelReportWindow();
    registerSalaryFileWindows();
    registerPensionReportWindows();
}

}  // namespace kx::payroll::outputs
