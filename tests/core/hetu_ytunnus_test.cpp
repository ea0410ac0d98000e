#include "core/hetu_ytunnus.h"
#include "common/test_support.h"
#include "core/context.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

namespace {

using namespace kx::core;

TEST(Hetu, FormsAndRejections) {
    EXPECT_TRUE(HetuOk(""));
    EXPECT_TRUE(HetuOk("131052"));   // a date of birth alone
    EXPECT_FALSE(HetuOk("310299"));  // 31 February
    EXPECT_TRUE(HetuOk("131052-308T"));
    EXPECT_FALSE(HetuOk("131052-308t"));   // the check character is upper case
    EXPECT_FALSE(HetuOk("131052-308U"));   // another check character
    EXPECT_FALSE(HetuOk("131052G308T"));   // no century sign
    EXPECT_FALSE(HetuOk("131052a308T"));   // signs are upper case
    EXPECT_FALSE(HetuOk("131052-308T "));  // 12 characters
    EXPECT_FALSE(HetuOk("13105-308T"));
    EXPECT_FALSE(HetuOk("1310x2-308T"));  // a letter in the date
    EXPECT_FALSE(HetuOk("131352-308T"));  // month 13
}

// The century signs in use since 2023 (Y, X, W, V, U for the 1900s; B, C,
// D, E, F for the 2000s) used to be refused, so people with such codes
// could not be entered at all.
TEST(Hetu, CenturySignsOf2023AreValid) {
    EXPECT_TRUE(HetuOk("010594Y9021"));
    EXPECT_TRUE(HetuOk("010516B903X"));
    EXPECT_TRUE(HetuOk("020503F9037"));
    for (QChar sign : QStringLiteral("+-YXWVU")) {
        EXPECT_EQ(hetuCentury(sign), sign == u'+' ? 1800 : 1900) << sign.toLatin1();
    }
    for (QChar sign : QStringLiteral("ABCDEF")) EXPECT_EQ(hetuCentury(sign), 2000);
    EXPECT_EQ(hetuCentury(u'G'), 0);
    EXPECT_EQ(hetuCentury(u'y'), 0);
    // The sign takes part in nothing but the century: the check character
    // stays the same for every sign.
    EXPECT_TRUE(HetuOk("131052X308T"));
}

// The date was tested without the century of the sign, so 29 February of a
// year that was not a leap year in the sign's century passed.
TEST(Hetu, DateOfBirthIsTestedInTheCenturyOfTheSign) {
    // 290200: a leap day in 2000 but not in 1900. The check character of
    // 290200-123 is that of 290200123 modulo 31.
    const QString alphabet = "0123456789ABCDEFHJKLMNPRSTUVWXY";
    const QChar check = alphabet[290200123 % 31];
    EXPECT_TRUE(HetuOk(QStringLiteral("290200A123") + check));
    EXPECT_FALSE(HetuOk(QStringLiteral("290200-123") + check));
}

class BusinessId : public ::testing::Test {
  protected:
    void SetUp() override { setEdition(QStringLiteral("FI")); }
    void TearDown() override { resetContext(); }

    void expectRejected(const QString& id, const QString& message) {
        EXPECT_FALSE(YtunnusOk(id)) << id.toStdString();
        ASSERT_EQ(prompts.shown().size(), 1u) << id.toStdString();
        // The translated message box joins its parts with a blank after each.
        EXPECT_EQ(prompts.last().prompt.trimmed(),
                  message +
                      "\n\nY-tunnuksen muoto on 1234567-8 ja "
                      "tilityspistetunnuksen muoto on 1234567-8-123.");
        EXPECT_EQ(prompts.last().title, "Y-tunnuksen tarkistus");
        EXPECT_EQ(prompts.last().style, 0);
        prompts.clear();
    }

    kx::platform::ui::ScriptedPrompts prompts;
};

TEST_F(BusinessId, AcceptedForms) {
    EXPECT_TRUE(YtunnusOk("1572860-0"));
    EXPECT_TRUE(YtunnusOk("1572860-0-001"));
    EXPECT_TRUE(YtunnusOk("015728600"));  // no dash: read from the last eight characters
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BusinessId, RejectionsAndTheirMessages) {
    expectRejected("1572860-1", "Y-tunnuksen tarkistemerkki väärin.");
    expectRejected("15728600", "Y-tunnus 15728600 on virheellinen.");
    expectRejected(
        "1572860/0",
        "Y-tunnus 1572860/0 on virheellinen. Tunnuksessa saa olla vain numeroita ja väliviiva.");
    expectRejected("12345-678", "Maksajan tunnus (y-tunnus) 12345-678 on virheellinen.");
}

TEST_F(BusinessId, RemainderOneIsNeverValid) {
    // 0000006: 6 * 2 = 12, remainder 1; no check digit can make it valid.
    for (QChar check : QStringLiteral("0123456789")) {
        expectRejected(QStringLiteral("0000006-") + check, "Y-tunnuksen tarkistemerkki väärin.");
    }
}

}  // namespace
