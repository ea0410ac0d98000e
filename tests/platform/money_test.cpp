#include "platform/error.h"
#include "platform/money.h"

#include <gtest/gtest.h>

using kx::platform::Money;
using kx::platform::Rounding;

TEST(Money, ParsesExactlyAndRoundsHalfAwayFromZero) {
    struct Case { const char* text; std::int64_t raw; };
    const Case cases[] = {
        {"0", 0},          {"12.50", 125000},   {"-12,5", -125000}, {"0.00005", 1},
        {"-0.00005", -1},  {"0.00004", 0},      {"1e3", 10000000},  {"1.5E-2", 150},
        {"922337203685477.5807", INT64_MAX},   {"-922337203685477.5808", INT64_MIN},
        {"0.1", 1000},     {"+7", 70000},
    };
    for (const auto& c : cases) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
    }
    EXPECT_FALSE(Money::parse(u"12x").has_value());
    EXPECT_FALSE(Money::parse(u"").has_value());
    EXPECT_THROW(Money::parse(u"922337203685477.5808"), kx::platform::Error);
}

TEST(Money, ArithmeticOverflowThrows) {
    EXPECT_THROW(Money::max() + Money::fromRaw(1), kx::platform::Error);
    EXPECT_THROW(-Money::min(), kx::platform::Error);
    EXPECT_THROW(Money::fromReal(1e300), kx::platform::Error);
}

TEST(Money, RoundingRulesAreNamed) {
    Money a = Money::fromRaw(1250);  // 0.125
    EXPECT_EQ(a.rounded(2, Rounding::HalfAwayFromZero).toText(), "0.13");
    EXPECT_EQ(a.rounded(2, Rounding::HalfEven).toText(), "0.12");
    EXPECT_EQ((-a).rounded(2, Rounding::HalfAwayFromZero).toText(), "-0.13");
    EXPECT_EQ(Money::fromRaw(1350).rounded(2, Rounding::HalfEven).toText(), "0.14");
    EXPECT_EQ(Money::fromUnits(100).percent(*Money::parse(u"25.5"), Rounding::HalfAwayFromZero).toText(), "25.50");
    EXPECT_EQ(Money::fromUnits(10).dividedBy(3, Rounding::HalfAwayFromZero).toText(4), "3.3333");
}

TEST(Money, FromRealRoundsBinaryNoise) {
    EXPECT_EQ(Money::fromReal(0.1 + 0.2).raw(), 3000);
    EXPECT_EQ(Money::fromReal(1234.565).toText(4), "1234.5650");
}

TEST(Money, FormatsWithLocaleSeparators) {
    QLocale fi(QLocale::Finnish, QLocale::Finland);
    Money m = *Money::parse(u"-1234567.891");
    EXPECT_EQ(m.format(fi, 2, false), QStringLiteral("-1234567,89"));
    EXPECT_EQ(m.format(QLocale::c(), 2, true), QStringLiteral("-1,234,567.89"));
}
