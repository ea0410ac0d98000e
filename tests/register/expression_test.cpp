/*
 * Calculates texts through two entry points that treat failure differently: LaskeLauseke turns it
 * into 0, while evaluateExpression returns no value, so a caller can tell it from a true zero. The
 * first test pins the grammar, the second that difference.
 */
#include "register/fields/expression.h"
#include "core/locale_settings.h"

#include <gtest/gtest.h>
#include <QLocale>

using kx::reg::evaluateExpression;
using kx::reg::LaskeLauseke;

TEST(Expression, EdgeCases) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    struct Case {
        const char* text;
        double value;
    };
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and @ is a logarithm, 8@2 = 3. int rounds
    // down, so int(-2.5) is -3 and frac is the remaining 0.5. A stray closing bracket ends the
    // calculation: 1)+2 is 1.
    const Case cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^10", 1024},
        {"8@2", 3},
        {"8-2-1", 5},
        {"2^3^2", 64},
        {"5/0", 0},
        {"sqrt(-4)", 0},
        {"ln(0)", 0},
        {"0^0", 0},
        {"(-8)^0.5", 0},
        {"(-8)^2", 64},
        {"2pi", 6.28318530717958},
        {"pi", 3.14159265358979},
        {"e", 2.71828182845905},
        {"3--2", 5},
        {"3+-2", 1},
        {"3-+2", 1},
        {"1,5+1", 2.5},
        {"1.5+1", 2.5},
        {"(-5)*2", -10},
        {"x*3", 0},
        {"abs(-7)", 7},
        {"int(2.7)", 2},
        {"frac(2.75)", 0.75},
        {"int(-2.5)", -3},
        {"frac(-2.5)", 0.5},
        {"SQRT(16)+1", 5},
        {"sin(0)", 0},
        {"asin(1)", 1.570796326794895},
        {"acos(-1)", 3.14159265358979},
        {"tan(x)", 0},
        {"1)+2", 1},
        {"2*(1+2", 2},
        {"(1+2", 3},
        {"", 0},
        {"   ", 0},
        // The unary minus binds tightly; parenthesised negatives are unchanged.
        {"-2+3", 1},
        {"-(2+3)", -5},
        {"(-2)+3", 1},
        {"-2*3", -6},
        {"-2^2", -4},
        {"(-1.5)*(-2)", 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LaskeLauseke(QString::fromLatin1(c.text)), c.value, 1e-12) << c.text;
    kx::core::setUserLocale(std::nullopt);
}

TEST(Expression, FailureIsToldFromZero) {
    EXPECT_EQ(evaluateExpression(QStringLiteral("2-2")), 0.0);
    // A sign may follow plus or minus, as 3+-2 shows above, but not a times sign. 10^400 is too
    // large for a double and counts as a failure.
    for (const char* bad : {"5/0", "sqrt(-1)", "", "foo(2)", "*3", "2*-3", "2//3", "10^400"})
        EXPECT_FALSE(evaluateExpression(QString::fromLatin1(bad)).has_value()) << bad;
}
