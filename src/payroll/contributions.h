#pragma once

// The employee's contributions of a pay after its withholding: union fee,
// TyEL pension and additional pension, unemployment insurance, the
// employer's health-insurance percentage, the insurance-exception codes and
// the notes of the status line.

#include "payroll/pay_types.h"
#include "platform/db/database.h"

#include <cstdint>
#include <optional>

namespace kx::payroll {

struct Employee {
    QString sotu;
    Money ayJsm, ayJsmPros, elakeprosentti, lahdeverovahennys;
    QString tyoaikamuoto;  // "1": small entrepreneur income
};

struct CompanyRates {
    Money sotuMaksuPros, telPros, telPros53, tyottVakuutuspros, telRaja;
    int vuosi = 0;  // the year the rates belong to; 0: the company names none
};

struct ContributionInput {
    const PayInput& pay;
    const Employee& employee;
    const CompanyRates& company;
    Money taxable;           // sum 0 + sum 1 - sum 3
    Money contributionBase;  // the same plus the tax-free benefits in kind
    bool kelaPaivarahaRivi = false;
};

// Fills sums 5, 9, 10, 13 and 14 and the result's percentage, codes, income
// type, status and age. False when the small-entrepreneur mark meets a
// pension system: the calculation stops with its message.
bool computeContributions(const ContributionInput& in, PaySums& sums, PayResult& result);

// The union fee: the fixed fee, or its percentage of the taxable income.
Money unionFee(const Employee& employee, Money taxable);

// The pension system a new employee starts with: "TYEL" when the company is
// a TyEL employer (it has a TyEL insurance number or an employer's TyEL
// percentage), else nothing, so the employee form asks for it.
std::optional<QString> newEmployeePensionSystem(platform::db::Database& db);

// The employee number a new employee starts with: one above the largest
// stored, 1 in an empty table, as an imported employee gets.
std::int64_t nextEmployeeNumber(platform::db::Database& db);

}  // namespace kx::payroll
