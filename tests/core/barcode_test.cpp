/*
 * Checks how a payment becomes a bank barcode, from single fields up to a whole invoicing run. The
 * plain tests call barcodeAmountField and barcodeRfField, or send a payment through digitsOf,
 * which runs MuodostaViivakoodi and turns its digits argument back into the 54 plain digits that
 * the layout tests compare. The BarcodeRuns tests work one level up: a BarcodeRun takes the
 * company account, picks the version for each reference, and is compared with direct
 * MuodostaViivakoodi calls. A run keeps state between calls, so the order of calls within a test
 * matters.
 */
#include "core/barcode.h"
#include "common/test_support.h"
#include "core/context.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

namespace {

using namespace kx::core;
using kx::platform::Money;

// The text must be one that Money::parse accepts, because the result is dereferenced straight
// away.
Money amount(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

QString digitsOf(const QString& account, Money total, const QString& reference, const QDate& due,
                 const QString& version) {
    // A marker, not barcode data. It comes back as it is only when no barcode was made and the
    // digits argument was left alone, so comparing with "unchanged" checks both at once.
    QString digits = "unchanged";
    if (MuodostaViivakoodi(account, total, reference, due, digits, version).isEmpty())
        return digits;
    return barcodeDigitString(digits);
}

TEST(Barcode, AmountField) {
    EXPECT_EQ(barcodeAmountField(amount("0")), "00000000");
    EXPECT_EQ(barcodeAmountField(amount("100.00")), "00010000");
    // The largest amount that fits: one cent more would need nine digits.
    EXPECT_EQ(barcodeAmountField(amount("999999.99")), "99999999");
    // 12.345 is 1234.5 cents. The half goes up to 1235, where rounding halves to even would give
    // 1234.
    EXPECT_EQ(barcodeAmountField(amount("12.345")), "00001235");  // cents rounded
}

// An amount of a million euros or more used to keep only the last eight
// digits of its cents, so 1 000 100,00 was encoded as 100,00. It does not fit
// the field, which is then all zeros and leaves the amount to the payer.
TEST(Barcode, AmountOfAMillionOrMoreGivesTheZeroField) {
    EXPECT_EQ(barcodeAmountField(amount("1000000.00")), "00000000");
    EXPECT_EQ(barcodeAmountField(amount("1000100.00")), "00000000");
    // A barcode is still made for such an amount. Its amount field starts at 17, after one version
    // digit and 16 account digits.
    const QString digits =
        digitsOf("2112345600000785", amount("1000100.00"), "1232", QDate(2024, 12, 31), "4");
    EXPECT_EQ(digits.mid(17, 8), "00000000");
}

TEST(Barcode, Version4Layout) {
    // Version 4 adds up to 54 digits: version 1, account 16, amount in cents 8, zeros 3, reference
    // 20 with zeros in front, due date 6 as year, month and day.
    EXPECT_EQ(digitsOf("2112345600000785", amount("100.00"), "1232", QDate(2024, 12, 31), "4"),
              "4"
              "2112345600000785"
              "00010000"
              "000"
              "00000000000000001232"
              "241231");
    // A null due date gives six zeros. The blank in the reference is accepted too, since a refusal
    // would end in "hanged" from the marker text.
    EXPECT_EQ(digitsOf("2112345600000785", amount("100.00"), "1 232", QDate(), "4").right(6),
              "000000");
}

TEST(Barcode, Version5ReferenceField) {
    // The field has 23 digits: the two check digits after "RF", then the rest with zeros in front
    // up to 21. It takes the place of version 4's three zeros and 20-digit reference, so the total
    // stays 54.
    EXPECT_EQ(barcodeRfField("RF111232"), "11" + QString(17, u'0') + "1232");
    EXPECT_EQ(barcodeRfField("RF11 1232"), "11" + QString(17, u'0') + "1232");
    const QString digits = digitsOf("2112345600000785", amount("1"), barcodeRfField("RF111232"),
                                    QDate(2024, 12, 31), "5");
    EXPECT_EQ(digits,
              "5"
              "2112345600000785"
              "00000100"
              "11000000000000000001232"
              "241231");
}

TEST(Barcode, Version2EndsWithReserveAndCheckDigit) {
    const QString digits =
        digitsOf("12345600000785", amount("100.00"), "1232", QDate(2024, 12, 31), "2");
    // The size is asserted first because digits[53] is read below. The parts are 1 + 14 + 8 + 20 +
    // 6 = 49, then four reserve zeros and the check digit.
    ASSERT_EQ(digits.size(), 54);
    EXPECT_EQ(digits.left(49),
              "2"
              "12345600000785"
              "00010000"
              "00000000000000001232"
              "241231");
    EXPECT_EQ(digits.mid(49, 4), "0000");
    // The check digit: the first 53 digits weighted 3, 7, 1, ... from the left.
    int sum = 0;
    const int weights[3] = {3, 7, 1};
    for (int i = 0; i < 53; ++i) sum += (digits[i].unicode() - u'0') * weights[i % 3];
    // For this payment the weighted sum is 227, so the check digit is 10 - 7 = 3. The outer % 10
    // turns 10 into 0 when the sum is a multiple of ten.
    EXPECT_EQ(digits[53].unicode() - u'0', (10 - sum % 10) % 10);
}

TEST(Barcode, FontTextAndDigitsArgument) {
    QString digits;
    const QString text = MuodostaViivakoodi("2112345600000785", amount("100.00"), "1232",
                                            QDate(2024, 12, 31), digits, "4");
    // Start, 27 digit pairs, check character and stop make 30 characters.
    ASSERT_EQ(text.size(), 30);
    EXPECT_EQ(text[0].unicode(), 202);
    EXPECT_EQ(text[29].unicode(), 203);
    EXPECT_EQ(text[1], barcodeFontCharacter(42));  // the first pair "42"
    // The digits argument shares the start, check and stop characters with the text but holds the
    // 54 digits one by one: 1 + 54 + 2 = 57.
    EXPECT_EQ(digits.size(), 57);
    EXPECT_EQ(digits[0], text[0]);
    EXPECT_EQ(digits.right(2), text.right(2));
    // The font mapping has two ranges: 1 to 94 lie at value + 32 and 95 to 102 at value + 97.
    // Value 0 stands apart at 204, as 32 would be a blank.
    EXPECT_EQ(barcodeFontCharacter(0).unicode(), 204);
    EXPECT_EQ(barcodeFontCharacter(1).unicode(), 33);
    EXPECT_EQ(barcodeFontCharacter(94).unicode(), 126);
    EXPECT_EQ(barcodeFontCharacter(95).unicode(), 192);
    EXPECT_EQ(barcodeFontCharacter(102).unicode(), 199);
}

TEST(Barcode, NegativeAmountGivesNoBarcode) {
    QString digits = "before";
    EXPECT_EQ(MuodostaViivakoodi("2112345600000785", amount("-1"), "1232", QDate(), digits, "4"),
              "");
    EXPECT_EQ(digits, "before");
}

// A reference or account that does not fit its field used to be cut or to
// shift the fields after it, giving a barcode for another payment; such
// input now gives no barcode.
TEST(Barcode, FieldsThatDoNotFitGiveNoBarcode) {
    EXPECT_EQ(digitsOf("2112345600000785", amount("1"), "12a2", QDate(), "4"), "unchanged");
    // 21 digits, one more than the reference field holds.
    EXPECT_EQ(digitsOf("2112345600000785", amount("1"), "123456789012345678901", QDate(), "4"),
              "unchanged");
    // 15 digits, where a version 4 account has 16.
    EXPECT_EQ(digitsOf("211234560000078", amount("1"), "1232", QDate(), "4"), "unchanged");
    EXPECT_EQ(digitsOf("2112345600000785", amount("1"), "1232", QDate(), "3"), "unchanged");
    EXPECT_EQ(
        digitsOf("2112345600000785", amount("1"), barcodeRfField("RF712348231A"), QDate(), "5"),
        "unchanged");
}

TEST(Barcode, SelectionCriteria) {
    QString criteria = " and laskunro > 5 ";
    EXPECT_TRUE(normaliseBarcodeCriteria(criteria));
    EXPECT_EQ(criteria, "WHERE LASKUNRO > 5");
    criteria = "where";
    EXPECT_TRUE(normaliseBarcodeCriteria(criteria));
    EXPECT_EQ(criteria, "");
    criteria = "laskunro = 1 and";
    EXPECT_TRUE(normaliseBarcodeCriteria(criteria));
    EXPECT_EQ(criteria, "WHERE LASKUNRO = 1");
    criteria = "WHERE Laskunro = 1";
    EXPECT_TRUE(normaliseBarcodeCriteria(criteria));
    EXPECT_EQ(criteria, "WHERE LASKUNRO = 1");
    // A false result does not mean the text was left alone: it is still rewritten, and even the
    // quoted value is put in upper case.
    criteria = "where asiakk.nimi = 'x'";
    EXPECT_FALSE(normaliseBarcodeCriteria(criteria));
    EXPECT_EQ(criteria, "WHERE ASIAKK.NIMI = 'X'");
}

// The edition is set in the shared context, so TearDown resets it to keep it out of later tests.
// The prompts member exists from before SetUp until after TearDown.
class BarcodeRuns : public ::testing::Test {
  protected:
    void SetUp() override { setEdition(QStringLiteral("FI")); }
    void TearDown() override { resetContext(); }
    kx::platform::ui::ScriptedPrompts prompts;
};

TEST_F(BarcodeRuns, MissingOrInvalidCompanyAccount) {
    BarcodeRun missing("");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(),
              "Pankkitili puuttuu.  Merkitse viivakoodissa käytettävä pankkitili laskuttajan "
              "tietoihin, kohtaan 'Pankkitili1'");
    // Differs from the valid 123456-785 only in its last digit, the check digit.
    BarcodeRun invalid("123456-786");
    EXPECT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.message(),
              "Pankkitili virheellinen.  Merkitse viivakoodissa käytettävä pankkitili laskuttajan "
              "tietoihin, kohtaan 'Pankkitili1'.");
    EXPECT_EQ(invalid.barcodeFor(amount("1"), "1232", QDate()), "");
}

// Now that the account fields accept foreign IBANs, the barcode, which holds
// Finnish accounts only, must refuse them instead of cutting them.
TEST_F(BarcodeRuns, ForeignCompanyIbanIsRefused) {
    BarcodeRun run("DE89370400440532013000");
    EXPECT_FALSE(run.ok());
    EXPECT_TRUE(run.message().startsWith("Pankkitili virheellinen."));
}

TEST_F(BarcodeRuns, VersionFollowsReferenceAndAccount) {
    // The calls below depend on their order: the same reference "1232" gives version 2 before the
    // RF reference and version 4 after it.
    BarcodeRun run("123456-785");
    ASSERT_TRUE(run.ok());
    const QDate due(2024, 12, 31);
    EXPECT_EQ(run.barcodeFor(amount("100"), "1232", due).size(), 30);
    // Domestic account and national reference: version 2.
    QString digits;
    EXPECT_EQ(run.barcodeFor(amount("100"), "1232", due),
              MuodostaViivakoodi("12345600000785", amount("100"), "1232", due, digits, "2"));
    // The first RF reference turns the account into its IBAN for the rest of the run.
    EXPECT_EQ(run.barcodeFor(amount("100"), "RF11 1232", due),
              MuodostaViivakoodi("2112345600000785", amount("100"), barcodeRfField("RF111232"), due,
                                 digits, "5"));
    EXPECT_EQ(run.account(), "FI2112345600000785");
    EXPECT_EQ(run.barcodeFor(amount("100"), "1232", due),
              MuodostaViivakoodi("2112345600000785", amount("100"), "1232", due, digits, "4"));
    // A credit note has no barcode.
    EXPECT_EQ(run.barcodeFor(amount("-5"), "1232", due), "");
}

// An account given as an IBAN gives version 4 for a national reference from the first call, with
// no RF reference needed before it.
TEST_F(BarcodeRuns, IbanCompanyAccountWithBlanks) {
    BarcodeRun run("FI21 1234 5600 0007 85");
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.account(), "FI2112345600000785");
    QString digits;
    EXPECT_EQ(run.barcodeFor(amount("100"), "1232", QDate(2024, 12, 31)),
              MuodostaViivakoodi("2112345600000785", amount("100"), "1232", QDate(2024, 12, 31),
                                 digits, "4"));
}

}  // namespace
