/*
 * Checks how a Value holding null, a boolean, a number, Money, text or a date converts to the
 * other kinds, and what happens when the target cannot hold it. Integer conversions run through
 * tables of cases, with a helper turning a thrown platform error into its number so it can be
 * compared. The checked rounding and narrowing functions are tested directly, since they report
 * failure through a result that tests false instead of by throwing.
 */
#include "platform/value.h"
#include "platform/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kx::platform::Money;
using kx::platform::Value;

namespace {

// Returns 0 when toInt() succeeds, so the converted number is dropped and 0 means no error was
// thrown.
int errorOf(const Value& value) {
    try {
        (void)value.toInt();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(Value, ToIntRoundsHalfEvenFromEveryKind) {
    struct Case {
        const char* label;
        // Holding a Value lets one table mix kinds, so every row goes through the same toInt()
        // call.
        Value value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"null", Value(), 0},
        {"True is -1", Value(true), -1},
        {"False", Value(false), 0},
        {"integer", Value(std::int64_t{-42}), -42},
        {"2.5 to even", Value(2.5), 2},
        {"3.5 to even", Value(3.5), 4},
        {"-2.5 to even", Value(-2.5), -2},
        {"-2.6", Value(-2.6), -3},
        {"largest double below 2^63", Value(9223372036854774784.0), 9223372036854774784LL},
        {"-2^63", Value(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min()},
        {"Money 2.5 to even", Value(*Money::parse(u"2.5")), 2},
        {"Money -3.5 to even", Value(*Money::parse(u"-3.5")), -4},
        {"numeric text", Value("12,5"), 12},
        {"text that is no number", Value("abc"), 0},
    };
    // The label is printed on failure, because the loop gives every row the same source line.
    for (const Case& c : cases) EXPECT_EQ(c.value.toInt(), c.expected) << c.label;
}

// A REAL column holding NaN, an infinity or a number beyond 64 bits used to
// be cast to an integer unchecked, which is undefined and gave whatever the
// processor made of it. It is the overflow error now.
TEST(Value, ToIntOfADoubleNoIntegerHoldsIsTheOverflowError) {
    // Doubles near 2^63 are spaced widely: 9223372036854775808.0 is exactly 2^63, one past the
    // largest 64-bit integer, and -9223372036854777856.0 is the first double below -2^63, which
    // itself still converts.
    const double cases[] = {std::nan(""),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            9223372036854775808.0,
                            -9223372036854777856.0,
                            1e300};
    for (double d : cases) EXPECT_EQ(errorOf(Value(d)), 6) << d;
}

TEST(Value, CheckedWholeNumbers) {
    using kx::platform::narrowedToInt;
    using kx::platform::roundedWholeNumber;
    EXPECT_EQ(roundedWholeNumber(0.5), 0);
    EXPECT_EQ(roundedWholeNumber(1.5), 2);
    EXPECT_EQ(roundedWholeNumber(-1e18), -1000000000000000000LL);
    EXPECT_FALSE(roundedWholeNumber(std::nan("")));
    // 9.3e18 is finite but above 2^63, about 9.22e18.
    EXPECT_FALSE(roundedWholeNumber(9.3e18));
    EXPECT_EQ(narrowedToInt(2147483647), 2147483647);
    EXPECT_EQ(narrowedToInt(-2147483648LL), std::numeric_limits<int>::min());
    // One past each end of a 32-bit int; the two lines above pin the ends themselves as accepted.
    EXPECT_FALSE(narrowedToInt(2147483648LL));
    EXPECT_FALSE(narrowedToInt(-2147483649LL));
}

TEST(Value, OtherConversions) {
    EXPECT_EQ(Value(0.1).toMoney().raw(), 1000);  // the nearest ten-thousandth
    // raw() counts ten-thousandths, so -12.50 becomes -12.5 * 10000 = -125000. The comma is read
    // as the decimal separator.
    EXPECT_EQ(Value("-12,50").toMoney().raw(), -125000);
    EXPECT_EQ(Value("x").toMoney().raw(), 0);
    EXPECT_EQ(Value(true).toMoney().raw(), -10000);
    // NaN throws, whereas text that is no number quietly becomes 0.
    EXPECT_THROW(Value(std::nan("")).toMoney(), kx::platform::Error);
    EXPECT_DOUBLE_EQ(Value("1,5").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Value(*Money::parse(u"-0.0001")).toDouble(), -0.0001);
    EXPECT_DOUBLE_EQ(Value("x").toDouble(), 0.0);
    // Trailing zeros are dropped, and a whole amount has no decimal point at all.
    EXPECT_EQ(Value(*Money::parse(u"12.50")).toText(), "12.5");
    EXPECT_EQ(Value(*Money::parse(u"-0.0001")).toText(), "-0.0001");
    EXPECT_EQ(Value(*Money::parse(u"3")).toText(), "3");
    EXPECT_EQ(Value(0.1).toText(), "0.1");
    EXPECT_EQ(Value(true).toText(), "True");
    EXPECT_TRUE(Value("tosi").toBool());
    EXPECT_TRUE(Value("-1").toBool());
    // Numeric text counts as true by its value, so a zero written with decimals is still false.
    EXPECT_FALSE(Value("0,00").toBool());
    EXPECT_FALSE(Value("no").toBool());
    EXPECT_EQ(Value(QDate(2024, 2, 29)).toText(), "2024-02-29");
    EXPECT_EQ(Value("2024-02-29 13:05:00").toDateTime().time(), QTime(13, 5));
    // Text in an unaccepted date form gives an invalid date-time, not an exception.
    EXPECT_FALSE(Value("29.2.2024").toDateTime().isValid());
}
