#include "core/viite.h"
#include "common/test_support.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

using namespace kx::core;

TEST(Viite, CheckDigitMachineAndPrintedForms) {
    struct Case {
        const char* number;
        const char* machine;
        const char* printed;
    };
    const Case cases[] = {
        {"123", "1232", "1232"},
        {"00123", "1232", "1232"},  // leading zeros never reach the reference
        {" 1 23 ", "1232", "1232"},
        {"10023", "100230", "1 00230"},
        {"", "", ""},
        {"0", "", ""},
        {"0000", "", ""},
        {"1234", "12344", "12344"},                  // five characters: no blank
        {"123456789", "1234567897", "12345 67897"},  // ten: two groups
        {"1234567890123456789", "12345678901234567894", "12345 67890 12345 67894"},
    };
    for (const Case& c : cases) {
        QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(LaskeViitteenTarkiste(number), QString::fromUtf8(c.printed)) << c.number;
        EXPECT_EQ(number, QString::fromUtf8(c.machine)) << c.number;
    }
}

TEST(Viite, PrintedFormKeepsVeryShortAndOverlongForms) {
    EXPECT_EQ(printedReference("12345"), "12345");
    EXPECT_EQ(printedReference("123456789012345678901"), "123456789012345678901");
    EXPECT_EQ(printedReference("12345678901"), "1 23456 78901");
}

TEST(Viite, AlternativeWeightsOfTheEnglishEdition) {
    QString number = "45";
    LaskeViitteenTarkiste(number, kWeights12);
    EXPECT_EQ(number, "457");  // 5*1 + 4*2 = 13
    number = "45";
    LaskeViitteenTarkiste(number);
    EXPECT_EQ(number, "453");
}

TEST(Viite, InvoiceReferenceFromFinnishCompanySettings) {
    // Prefix 1, width 4: invoice 23 gives the digits 10023.
    QString invoice = "23";
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings(" 1 ", "", 4)), "1 00230");
    EXPECT_EQ(invoice, "23");

    // No prefix or suffix: no zero fill, and the invoice number becomes the
    // machine form.
    invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("", "", 6)), "1232");
    EXPECT_EQ(invoice, "1232");

    // 14 + 6 is not below 20: the invoice number alone.
    invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("12345678901234", "", 6)), "1232");

    // A width of 20 or more reads as 0.
    EXPECT_EQ(finnishReferenceSettings("1", "", 20).width, 0);

    // A longer number keeps its last width digits.
    invoice = "98765";
    QString expected = "1765";
    const QString printed = LaskeViitteenTarkiste(expected);
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("1", "", 3)), printed);

    // Suffix digits go after the number.
    invoice = "5";
    QString digits = "100059";
    const QString withSuffix = LaskeViitteenTarkiste(digits);
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("1", "9", 4)), withSuffix);

    // No number at all gives the empty reference.
    invoice = "";
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("", "", 0)), "");
    invoice = "000";
    EXPECT_EQ(MuodostaViite(invoice, finnishReferenceSettings("", "", 0)), "");
}

// "12a3" used to give "12a30" and a 20-digit base a 21-digit reference, and
// a base of one or two digits a reference of two or three: references the
// program's own check refuses. Each such base is refused with a clear error,
// also when the company's prefix or suffix makes it so.
TEST(Viite, BasesThatMakeNoReferenceAreRefused) {
    auto errorText = [](QString invoice, const ReferenceSettings& settings) {
        try {
            MuodostaViite(invoice, settings);
        } catch (const kx::platform::Error& e) {
            EXPECT_EQ(e.number(), 5);
            return e.text();
        }
        return QString();
    };
    EXPECT_EQ(errorText("12a3", finnishReferenceSettings("", "", 0)),
              "Viitenumeroa ei voi muodostaa luvusta 12a3: siinä saa olla vain numeroita.");
    EXPECT_EQ(errorText("abc", finnishReferenceSettings("", "", 0)),
              "Viitenumeroa ei voi muodostaa luvusta abc: siinä saa olla vain numeroita.");
    EXPECT_EQ(errorText("5", finnishReferenceSettings("1x", "", 4)),
              "Viitenumeroa ei voi muodostaa luvusta 1x0005: siinä saa olla vain numeroita.");
    EXPECT_EQ(errorText(QString(20, u'1'), finnishReferenceSettings("", "", 0)),
              "Viitenumeroa ei voi muodostaa luvusta 11111111111111111111: viitteessä olisi yli "
              "20 numeroa.");
    EXPECT_EQ(errorText("45", finnishReferenceSettings("", "", 0)),
              "Viitenumeroa ei voi muodostaa luvusta 45: viitteessä pitää olla vähintään 4 "
              "numeroa.");
    EXPECT_EQ(errorText("45", englishReferenceSettings("", "", 0, "71")),
              "Viitenumeroa ei voi muodostaa luvusta 45: viitteessä pitää olla vähintään 4 "
              "numeroa.");
    // The widest base there is: 19 digits give the 20 of the format.
    QString widest(19, u'9');
    EXPECT_EQ(MuodostaViite(widest, finnishReferenceSettings("", "", 0)).remove(u' ').size(), 20);
    EXPECT_TRUE(ViiteOk(widest));
    // A short invoice number with a prefix is no short base.
    QString invoice = "5";
    EXPECT_TRUE(ViiteOk(MuodostaViite(invoice, finnishReferenceSettings("1", "", 4))));
}

TEST(Viite, InvoiceReferenceFromEnglishCompanySettings) {
    QString invoice = "45";
    EXPECT_EQ(MuodostaViite(invoice, englishReferenceSettings("", "", 0, "0")), "");
    // The 1-2 weights make no national reference: no lower bound there.
    EXPECT_EQ(MuodostaViite(invoice, englishReferenceSettings("", "", 0, "61 alternate")), "457");
    invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice, englishReferenceSettings("", "", 0, "71")), "1232");
    invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice, englishReferenceSettings("", "", 0, "5")), "1232");
}

// A method text such as "1e300" was cast to an integer unchecked (undefined
// for a value beyond int); it is "any other" method, the 7-3-1 weights.
TEST(Viite, AMethodBeyondAnyNumberIsTheDefault) {
    EXPECT_EQ(englishReferenceSettings("", "", 0, "1e300").checkMethod, 71);
    EXPECT_EQ(englishReferenceSettings("", "", 0, "-1e300").checkMethod, 71);
    EXPECT_EQ(englishReferenceSettings("", "", 0, "62").checkMethod, 62);
    EXPECT_EQ(englishReferenceSettings("", "", 0, "x").checkMethod, 0);
}

TEST(Viite, NationalReferenceCheck) {
    EXPECT_TRUE(ViiteOk("1232"));
    EXPECT_TRUE(ViiteOk("1 232"));
    EXPECT_TRUE(ViiteOk("0001232"));
    EXPECT_FALSE(ViiteOk("1233"));
    EXPECT_FALSE(ViiteOk("1"));
    EXPECT_FALSE(ViiteOk(""));
}

// A reference has 4 to 20 digits with its check digit; "123" (12 and its
// check digit 3) used to pass. RF references were taken in upper case only.
TEST(Viite, NationalFormatAndRfInEitherCase) {
    EXPECT_FALSE(ViiteOk("123"));
    EXPECT_FALSE(ViiteOk("13"));
    EXPECT_FALSE(ViiteOk("0123"));
    EXPECT_TRUE(ViiteOk("rf111232"));
    EXPECT_TRUE(ViiteOk("rF11 1232"));
    EXPECT_FALSE(ViiteOk("rf121232"));
    QString typed = "rf11 1232";
    EXPECT_EQ(MuodostaRFViite(typed), "RF111232");
    EXPECT_EQ(typed, "RF111232");
}

// A letter used to count as a zero in the weighted sum, so "a1232" passed as
// a valid reference; a national reference is digits only.
TEST(Viite, NationalReferenceWithLettersIsRefused) {
    EXPECT_FALSE(ViiteOk("a1232"));
    EXPECT_FALSE(ViiteOk("12x32"));
    EXPECT_FALSE(ViiteOk("00"));                      // nothing but zeros
    EXPECT_FALSE(ViiteOk("1234567890123456789014"));  // 21 digits before the check digit
}

// Any text that began with "RF" used to pass, so a mistyped creditor
// reference went to the bank unchecked; its ISO 11649 check digits must now
// be right.
TEST(Viite, RfReferenceCheckDigitsAreChecked) {
    EXPECT_TRUE(ViiteOk("RF111232"));
    EXPECT_TRUE(ViiteOk("RF11 1232"));
    EXPECT_FALSE(ViiteOk("RF121232"));
    EXPECT_FALSE(ViiteOk("RF111233"));
    EXPECT_FALSE(ViiteOk("RF"));
    EXPECT_FALSE(ViiteOk("RFxx1232"));
    EXPECT_FALSE(ViiteOk("RF11"));
    EXPECT_FALSE(ViiteOk("RF11-1232"));
    EXPECT_FALSE(ViiteOk("RF00" + QString(22, u'1')));  // longer than 25 characters
    EXPECT_TRUE(rfReferenceOk("RF18 5390 0754 7034"));
    EXPECT_FALSE(rfReferenceOk("RF18 5390 0754 7035"));
}

TEST(Viite, RfFormOfANationalReference) {
    QString reference = "1 232";
    EXPECT_EQ(MuodostaRFViite(reference), "RF111232");
    EXPECT_EQ(reference, "1232");

    // An RF reference is stored in its electronic form.
    QString already = "RF11 1232";
    EXPECT_EQ(MuodostaRFViite(already), "RF111232");
    EXPECT_EQ(already, "RF111232");

    QString padded = "5";  // check digits below 10 keep their leading zero
    const QString rf = MuodostaRFViite(padded);
    EXPECT_EQ(rf.size(), 5);
    EXPECT_TRUE(rfReferenceOk(rf));

    QString letters = "12a3";
    try {
        MuodostaRFViite(letters);
        FAIL() << "no error";
    } catch (const kx::platform::Error& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

}  // namespace
