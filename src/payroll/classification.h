#pragma once

// The pay rows into the pay sums by their pay type's tax status.

#include "payroll/pay_types.h"

#include <map>

namespace kx::payroll {

struct PayType {
    QString palkkalaji;
    QString verollisuus;
    QString laskentatapa;
};
using PayTypes = std::map<QString, PayType>;  // by PalkkalajiNro

struct Classified {
    PaySums sums{};
    bool kelaPaivarahaRivi = false;
    bool badAmount = false;  // a row amount that is no number (its message is given)
};

Classified classifyRows(const std::vector<PayRow>& rows, const PayTypes& types, Money sotuMaksuPros,
                        std::vector<PayMessage>& messages);

}  // namespace kx::payroll
