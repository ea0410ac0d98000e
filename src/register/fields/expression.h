#pragma once

#include <QString>
#include <optional>

namespace kx::reg {

// Arithmetic expressions of calculated fields: numbers with "." or the
// locale's decimal separator, + - * / ^ and @ (logarithm to a base),
// parentheses, the functions sin cos tan asin acos atan sinh cosh tanh ln exp
// abs sqrt int frac, the constants pi and e (15 digits) and x (0). A leading
// minus binds tightly: -2+3 is 1, -(2+3) is -5.

// The value, or nullopt when the expression cannot be evaluated (empty, a
// division by zero, a function outside its domain, a word it does not know,
// an operator without its operands, an overflow).
std::optional<double> evaluateExpression(const QString& expression);

// The value, 0 for every failure.
double LaskeLauseke(const QString& expression);

// Whether the text is a number in the user's locale; "." is taken as the
// decimal point in any locale and "." or "," alone count as numbers.
bool OnkoNumero(const QString& text);

}  // namespace kx::reg
