// The age of an employee for a pay and the TyEL upper age limit, from the
// identity code, for every century sign and for codes that give no age.

#include "payroll/age.h"

#include <gtest/gtest.h>

using namespace kx::payroll;

TEST(PayAge, ComesFromTheBirthMonthAndGoesUpTheMonthAfter) {
    struct Case {
        const char* sotu;
        int monthKey;
        int age;
        bool message;
    } cases[] = {
        {"150672-", 202506, 52, false},  // June 1972: 52 all June
        {"150672-", 202507, 53, false},  // 53 from July
        {"150605A", 202506, 19, false},  {"150605A", 202507, 20, false},
        {"150672", 202506, 52, false},    // the birth date alone
        {"010101", 202503, 24, false},    // 1901 would be over 70: 2001
        {"010160A", 202503, -35, false},  // a birth in the future
        {"150672Y", 202507, 53, false},   // the newer signs count their century
        {"150605B", 202507, 20, false},  {"150650+", 202507, 175, false},
        {"", 202507, 0, true},    // no code: unknown, said
        {"AB", 202507, 0, true},  // no birth month: unknown, never an error
        {"1506xx-", 202507, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sotu);
        std::vector<PayMessage> messages;
        EXPECT_EQ(IkaMaksupaivana(QString::fromUtf8(c.sotu), c.monthKey, true, messages), c.age);
        EXPECT_EQ(!messages.empty(), c.message);
    }
}

TEST(PayAge, ANoDatePaymentIsSaidEvenWhenSilent) {
    std::vector<PayMessage> messages;
    EXPECT_EQ(IkaMaksupaivana("150672-", 0, false, messages, true), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Palkanmaksupäivä virheellinen. Laskentaa ei voi suorittaa.");
    messages.clear();
    EXPECT_EQ(IkaMaksupaivana("", 202501, true, messages, true), 0);
    EXPECT_TRUE(messages.empty());
}

TEST(PayAge, TheTyelUpperLimitFollowsTheBirthYear) {
    struct Case {
        const char* sotu;
        std::optional<int> limit;
    } cases[] = {{"010157-123A", 68}, {"010158-", 69},        {"010161-", 69},
                 {"010162-", 70},     {"010105A", 70},        {"010157Y", 68},
                 {"010105B", 70},     {"010195+", 68},        {"010160", 69},
                 {"", std::nullopt},  {"0101", std::nullopt}, {"0101xx-", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sotu);
        EXPECT_EQ(TyELYlaIkaraja(QString::fromUtf8(c.sotu)), c.limit);
    }
}
