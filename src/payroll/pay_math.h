#pragma once

// The one rounding of the pay calculation: an exact fraction of euros brought
// to the cent, an exact half to the even cent. Working values stay exact
// fractions until then, so nothing is rounded twice.

#include "platform/money.h"

namespace kx::payroll {

__extension__ typedef __int128 Wide;

// num / den ten-thousandths of a euro, rounded half to even to whole cents.
platform::Money centsHalfEven(Wide num, Wide den);

// base * percent / 100, rounded once.
platform::Money percentOf(platform::Money base, platform::Money percent);

// A pay-sum text as the pay slip shows it ("1 500,00", "-12,50", "1500.5"):
// blanks and grouping removed, either decimal separator. nullopt when it is
// no number.
std::optional<platform::Money> readAmount(const QString& text);

// "#,###,##0.00" in the Finnish form, the way the pay slip's boxes show sums.
QString formatSum(platform::Money value);

// A rate as a general number with the decimal comma and no trailing zeros
// (7.15 -> "7,15", 0.5 -> "0,5").
QString formatRate(platform::Money value);

}  // namespace kx::payroll
