#include "platform/error.h"
#include "platform/money.h"

#include <gtest/gtest.h>

#include <functional>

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

namespace {

Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// One operation and what it gives: the amount with four decimals, or the
// number of the error it throws.
struct Operation {
    const char* name;
    std::function<Money()> run;
    const char* expected;  // toText(4), or "" when it throws
    int error = 0;
};

}  // namespace

TEST(Money, OperationsTable) {
    using R = Rounding;
    const Operation cases[] = {
        // By whole numbers: exact, or the overflow error.
        {"times a whole number", [] { return m("12.3456") * 3; }, "37.0368"},
        {"negative times a whole number", [] { return m("-0.0001") * 5; }, "-0.0005"},
        {"times a negative whole number", [] { return m("2.5") * -4; }, "-10.0000"},
        {"times zero", [] { return Money::max() * 0; }, "0.0000"},
        {"overflow of *", [] { return Money::max() * 2; }, "", 6},
        {"overflow of * by -1", [] { return Money::min() * -1; }, "", 6},
        {"whole division", [] { return m("10").dividedBy(3, R::HalfAwayFromZero); }, "3.3333"},
        {"whole division rounds up", [] { return m("2").dividedBy(3, R::HalfEven); }, "0.6667"},
        {"negative half even", [] { return m("-0.0005").dividedBy(2, R::HalfEven); }, "-0.0002"},
        {"negative half up", [] { return m("-0.0005").dividedBy(2, R::HalfAwayFromZero); },
         "-0.0003"},
        {"negative toward zero", [] { return m("-0.0005").dividedBy(2, R::TowardZero); },
         "-0.0002"},
        {"by a negative whole number", [] { return m("0.0005").dividedBy(-2, R::HalfEven); },
         "-0.0002"},
        {"whole division by zero", [] { return m("1").dividedBy(0, R::HalfEven); }, "", 11},
        {"whole division overflow", [] { return Money::min().dividedBy(-1, R::HalfEven); }, "", 6},
        // By Money.
        {"times Money", [] { return m("10").multipliedBy(m("1.5"), R::HalfEven); }, "15.0000"},
        {"times Money, half even", [] { return m("0.0001").multipliedBy(m("0.5"), R::HalfEven); },
         "0.0000"},
        {"times Money, half up",
         [] { return m("0.0001").multipliedBy(m("0.5"), R::HalfAwayFromZero); }, "0.0001"},
        {"negative times Money, half even",
         [] { return m("-0.0003").multipliedBy(m("0.5"), R::HalfEven); }, "-0.0002"},
        {"negative times Money, half up",
         [] { return m("-0.0001").multipliedBy(m("0.5"), R::HalfAwayFromZero); }, "-0.0001"},
        {"times Money overflow", [] { return Money::max().multipliedBy(m("2"), R::HalfEven); }, "",
         6},
        {"divided by Money", [] { return m("10").dividedBy(m("4"), R::HalfEven); }, "2.5000"},
        {"divided by Money, repeating",
         [] { return m("-1").dividedBy(m("3"), R::HalfAwayFromZero); }, "-0.3333"},
        {"divided by Money, half even", [] { return m("0.0001").dividedBy(m("2"), R::HalfEven); },
         "0.0000"},
        {"divided by Money, half up",
         [] { return m("-0.0001").dividedBy(m("2"), R::HalfAwayFromZero); }, "-0.0001"},
        {"divided by zero Money", [] { return m("1").dividedBy(Money(), R::HalfEven); }, "", 11},
        {"divided by Money overflow",
         [] { return Money::max().dividedBy(m("0.0001"), R::HalfEven); }, "", 6},
        // By rates.
        {"VAT 25.5 %", [] { return m("100").percent(m("25.5"), R::HalfAwayFromZero); }, "25.5000"},
        {"a small rate", [] { return m("0.01").percent(m("24"), R::HalfEven); }, "0.0024"},
        {"negative rate, half up",
         [] { return m("-19.99").percent(m("25.5"), R::HalfAwayFromZero); }, "-5.0975"},
        {"negative rate, half even", [] { return m("-19.99").percent(m("25.5"), R::HalfEven); },
         "-5.0974"},
        {"rate overflow", [] { return Money::max().percent(m("200"), R::HalfEven); }, "", 6},
        // The VAT in a gross sum and its net, worked out exactly and rounded
        // once: a net first cut to four decimals (63,7450 of 80,00 at 25,5 %)
        // made the VAT 16,26 instead of 16,25.
        {"VAT in 80 at 25.5", [] { return m("80").vatInGross(m("25.5"), 2, R::HalfEven); },
         "16.2500"},
        {"VAT in -80 at 25.5", [] { return m("-80").vatInGross(m("25.5"), 2, R::HalfEven); },
         "-16.2500"},
        {"VAT in 80 at 25.5, four decimals",
         [] { return m("80").vatInGross(m("25.5"), 4, R::HalfEven); }, "16.2550"},
        {"VAT in 0.32 at 25.5", [] { return m("0.32").vatInGross(m("25.5"), 2, R::HalfEven); },
         "0.0700"},
        {"VAT in 100 at 24", [] { return m("100").vatInGross(m("24"), 2, R::HalfEven); },
         "19.3500"},
        {"VAT in 124 at 24", [] { return m("124").vatInGross(m("24"), 2, R::HalfEven); },
         "24.0000"},
        {"VAT in 0.625 at 25, half even",
         [] { return m("0.625").vatInGross(m("25"), 2, R::HalfEven); }, "0.1200"},
        {"VAT in 0.625 at 25, half up",
         [] { return m("0.625").vatInGross(m("25"), 2, R::HalfAwayFromZero); }, "0.1300"},
        {"VAT in 0 %", [] { return m("80").vatInGross(Money(), 2, R::HalfEven); }, "0.0000"},
        {"net of 80 at 25.5", [] { return m("80").netOfGross(m("25.5"), 2, R::HalfEven); },
         "63.7500"},
        {"net of 0.32 at 25.5",
         [] { return m("0.32").netOfGross(m("25.5"), 2, R::HalfAwayFromZero); }, "0.2500"},
        {"net of -0.32 at 25.5",
         [] { return m("-0.32").netOfGross(m("25.5"), 2, R::HalfAwayFromZero); }, "-0.2500"},
        {"net at -100 %", [] { return m("1").netOfGross(m("-100"), 2, R::HalfEven); }, "", 11},
        {"VAT in gross overflow",
         [] { return Money::max().vatInGross(m("-99.9999"), 4, R::HalfEven); }, "", 6},
        // Rounding of negative amounts.
        {"-0.125 half even", [] { return m("-0.125").rounded(2, R::HalfEven); }, "-0.1200"},
        {"-0.125 half up", [] { return m("-0.125").rounded(2, R::HalfAwayFromZero); }, "-0.1300"},
        {"-0.135 half even", [] { return m("-0.135").rounded(2, R::HalfEven); }, "-0.1400"},
        {"-2.5 half even", [] { return m("-2.5").rounded(0, R::HalfEven); }, "-2.0000"},
        {"-2.5 half up", [] { return m("-2.5").rounded(0, R::HalfAwayFromZero); }, "-3.0000"},
        {"-1.5 half even", [] { return m("-1.5").rounded(0, R::HalfEven); }, "-2.0000"},
        {"-2.5 toward zero", [] { return m("-2.5").rounded(0, R::TowardZero); }, "-2.0000"},
        {"rounding overflow", [] { return Money::max().rounded(0, R::HalfAwayFromZero); }, "", 6},
    };
    for (const Operation& c : cases) {
        if (c.error != 0) {
            try {
                c.run();
                ADD_FAILURE() << c.name << ": no error";
            } catch (const kx::platform::Error& e) {
                EXPECT_EQ(e.number(), c.error) << c.name;
            }
            continue;
        }
        EXPECT_EQ(c.run().toText(4), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(Money, ParsePrefixReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        QChar point;
        const char* value;
        qsizetype consumed;
    };
    const Case cases[] = {
        {"12.50 EUR", u'.', "12.5000", 5}, {"-3,25x", u',', "-3.2500", 5},
        {"-3,25x", u'.', "-3.0000", 2},    {"1e2kg", u'.', "100.0000", 3},
        {"1e", u'.', "1.0000", 1},         {"2E-2", u'.', "0.0200", 4},
        {"-.5", u'.', "-0.5000", 3},       {"abc", u'.', "0.0000", 0},
        {"", u'.', "0.0000", 0},           {"-", u'.', "0.0000", 0},
        {"000.00001", u'.', "0.0000", 9},  {"0.00005", u'.', "0.0001", 7},
        {"+7 kpl", u'.', "7.0000", 2},     {"1.2.3", u'.', "1.2000", 3},
    };
    for (const Case& c : cases) {
        qsizetype consumed = -1;
        const Money value = Money::parsePrefix(QString::fromUtf8(c.text), &consumed, c.point);
        EXPECT_EQ(value.toText(4), QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_THROW(Money::parsePrefix(u"99999999999999999999"), kx::platform::Error);
}
