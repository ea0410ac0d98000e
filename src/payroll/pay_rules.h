#pragma once

// The legal constants of the pay calculation in one place, as rules that
// take effect on a payment date: the pension age bands, the age limits of
// the health-insurance and unemployment contributions, the plausible TyEL
// lower limit, the days of the withholding year. A new law is a new row.

#include "platform/money.h"

#include <QDate>

namespace kx::payroll {

struct PayRules {
    QDate from;              // the first payment date the rules hold for
    int pensionMinAge;       // the youngest age that pays the TyEL contribution
    int pensionBand53From;   // the band with the higher rate begins at this age
    int pensionBand53To;     // and ends here (0: runs to the upper limit)
    int unemploymentMinAge;  // the youngest age that pays unemployment insurance
    int unemploymentMaxAge;
    int healthMinAge, healthMaxAge;  // the employer's health-insurance contribution
    int pensionNoteMinAge;           // the age below which the pay is noted as pension-free
    bool entrepreneurHealthFree;     // small-entrepreneur income is free of health insurance
};

// The rules in force on maksupv; an invalid date takes the earliest rules.
const PayRules& payRulesOn(const QDate& maksupv);

// The withholding year's days in a per-day income limit.
inline constexpr int kTaxYearDays = 364;

// The TyEL lower limit of a pay is plausible within these bounds (0: none).
inline const platform::Money kTelRajaMin = platform::Money::fromUnits(50);
inline const platform::Money kTelRajaMax = platform::Money::fromUnits(200);

// The upper age limit of TyEL insurance by the birth year.
int tyelUpperAgeForBirthYear(int year);

// The first year whose pays the payroll windows list, from the company's
// payroll year (Yhtio.Vuosi, 0 when it names none): the year before it, so
// that last December's pays stay in reach to be corrected, paid and reported
// after the new year's rates are saved; 2000 without a year.
inline int firstYearOfPaysShown(int companyYear) {
    return companyYear > 0 ? companyYear - 1 : 2000;
}

}  // namespace kx::payroll
