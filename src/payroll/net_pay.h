#pragma once

// The net pay of a pay: from the calculation's sums, and again from the
// shown sums when a withholding or contribution is typed over by hand.

#include "payroll/pay_types.h"

#include <optional>

namespace kx::payroll {

// Money pay less withholding and the employee's deductions plus the tax-free
// allowances and compensations; benefits in kind are not paid out.
Money netPay(const PaySums& sums);

// The shown sum boxes of the pay slip, as texts.
struct ShownSums {
    QString brutto, ennakonpidatys, ayJasenmaksu, paivaraha, kmKorvaus, muuVeroton, elakevakuutus,
        lisaelakemaksu, tyottVakuutus, muuPidatys, verotonLuontoisetu;
};

// The net pay from the shown boxes. The shown MuuVeroton includes the
// tax-free benefits in kind, which are not paid out, so they are taken off
// again and the result agrees with the calculation's. nullopt when a box
// holds no number: the net pay is then left as it is.
std::optional<Money> netPayFromShown(const ShownSums& shown);

}  // namespace kx::payroll
