#include "payroll/pay_rules.h"

#include <array>

namespace kx::payroll {

namespace {

// Newest last; each row holds from its date until the next row's.
const std::array<PayRules, 4> kRules = {{
    {QDate(1900, 1, 1), 18, 53, 0, 17, 64, 16, 67, 17, false},
    {QDate(2017, 1, 1), 17, 53, 62, 17, 64, 16, 67, 17, false},
    {QDate(2020, 1, 1), 17, 53, 62, 17, 64, 16, 67, 17, true},
    {QDate(2022, 8, 1), 17, 53, 62, 18, 64, 16, 67, 17, true},
}};

}  // namespace

const PayRules& payRulesOn(const QDate& maksupv) {
    const PayRules* found = &kRules.front();
    if (!maksupv.isValid()) return *found;
    for (const PayRules& r : kRules)
        if (r.from <= maksupv) found = &r;
    return *found;
}

int tyelUpperAgeForBirthYear(int year) {
    if (year <= 1957) return 68;
    if (year <= 1961) return 69;
    return 70;
}

}  // namespace kx::payroll
