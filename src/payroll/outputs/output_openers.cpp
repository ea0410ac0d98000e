#include "payroll/outputs/output_openers.h"

#include "payroll/outputs/frm_palkkaerittely_em.h"

namespace kx::payroll::outputs {

void registerPayrollOutputWindows() {
    registerPaySlipMailWindow();
}

}  // namespace kx::payroll::outputs
