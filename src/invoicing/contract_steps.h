#pragma once

// Small shared pieces of the contract invoicing procedures: a statement run
// under the central error handler inside a procedure's one transaction, the
// amount rounding of billing rows, and the amount text of the grids.

#include "platform/money.h"

#include <QString>
#include <functional>

namespace kx::invoicing {

// Runs one statement of a writing procedure. A failure goes to the central
// error handler: Retry runs the statement again; every other answer, Ignore
// included, gives false, and the caller leaves its transaction unfinished so
// that all of the procedure's writes are rolled back: going on past a failed
// statement would leave half an invoice or half a batch behind.
bool guardedStatement(const std::function<void()>& statement);

// Amounts to two decimals and prices and percentages to four, a half going to
// the even neighbour.
platform::Money round2(platform::Money m);
platform::Money round4(platform::Money m);
// a * b exactly, then rounded to decimals (0..4) half to even: one rounding only.
platform::Money productRounded(platform::Money a, platform::Money b, int decimals);
// a * b / c exactly, then rounded to decimals half to even; c must not be zero.
platform::Money ratioRounded(platform::Money a, platform::Money b, platform::Money c, int decimals);

// An amount as the grids' "#0.00" shows it, with the user's decimal separator.
QString gridAmountText(platform::Money m);

}  // namespace kx::invoicing
