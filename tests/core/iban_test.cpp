#include "core/iban.h"
#include "common/test_support.h"
#include "core/bic.h"
#include "core/context.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using namespace kx::core;
using kx::platform::ui::ScriptedPrompts;

class Accounts : public ::testing::Test {
  protected:
    void SetUp() override { setEdition(QStringLiteral("FI")); }
    void TearDown() override { resetContext(); }

    // An IBAN's message gives the reason on a line of its own.
    void expectMessage(const QString& named, const QString& reason = {}) {
        ASSERT_EQ(prompts.shown().size(), 1u);
        // The translated message box joins its parts with a blank after each.
        QString expected = "Pankkitili " + named + " virheellinen";
        if (!reason.isEmpty()) expected += " \n" + reason;
        EXPECT_EQ(prompts.last().prompt.trimmed(), expected);
        EXPECT_EQ(prompts.last().style, 48);
        EXPECT_EQ(prompts.last().title, "Tarkistus");
        prompts.clear();
    }

    ScriptedPrompts prompts;
};

TEST_F(Accounts, MachineFormByBankGroup) {
    struct Case {
        const char* account;
        const char* machine;
    };
    const Case cases[] = {
        {"123456-785", "12345600000785"},   // zeros after the sixth digit
        {"1234 56-785", "12345600000785"},  // blanks anywhere
        {"423456-781", "42345670000081"},   // zeros after the seventh digit
        {"72345671", "72345600000071"},     // group 7 fills after the sixth too
        {"766148-0009", "76614800000009"},
        {"123456-786", "VIRHE"},  // check digit
        {"023456-785", "VIRHE"},  // no bank group 0
        {"923456-785", "VIRHE"},  // nor 9
        {"1234a6-785", ""},       // a letter
        {"12345-6", ""},          // fewer than 8 characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilinumeroKonekieliseksi(QString::fromUtf8(c.account)),
                  QString::fromUtf8(c.machine))
            << c.account;
    }
}

// An account of more than 14 digits used to be cut to its first 14 and could
// then pass as another, existing account; fewer than 8 digits could not be
// filled at all. Both are refused.
TEST_F(Accounts, AccountsOfTheWrongDigitCountAreRefused) {
    EXPECT_EQ(TilinumeroKonekieliseksi("123456-7850000001"), "VIRHE");
    EXPECT_EQ(TilinumeroKonekieliseksi("1234-567"), "VIRHE");
    EXPECT_EQ(TarkistaPankkitili("123456-7850000001"), "VIRHE");
    expectMessage("123456-7850000001");
    EXPECT_EQ(TarkistaPankkitili("4234-567"), "VIRHE");
    expectMessage("4234-567");
}

TEST_F(Accounts, GeneralCheckOfDomesticAccounts) {
    EXPECT_EQ(TarkistaPankkitili("123456-785"), "12345600000785");
    EXPECT_EQ(TarkistaPankkitili(""), "");
    EXPECT_EQ(TarkistaPankkitili("   "), "");
    EXPECT_TRUE(prompts.shown().empty());

    EXPECT_EQ(TarkistaPankkitili("1234567"), "VIRHE");
    expectMessage("1234567");
    EXPECT_EQ(TarkistaPankkitili("023456-785"), "VIRHE");
    expectMessage("023456-785");
    EXPECT_EQ(TarkistaPankkitili("123456-786"), "VIRHE");
    expectMessage("123456-786");
    // An invalid character is refused without a message.
    EXPECT_EQ(TarkistaPankkitili("1234a6-785"), "VIRHE");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Accounts, EnglishEditionLeavesTheAccountAsTyped) {
    setEdition(QStringLiteral("UK"));
    EXPECT_EQ(TarkistaPankkitili("12 34"), "12 34");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Accounts, FinnishIban) {
    EXPECT_EQ(TarkistaPankkitili("FI21 1234 5600 0007 85"), "FI2112345600000785");
    EXPECT_EQ(TilinumeroIBAN("FI21 1234 5600 0007 85"), "FI21 1234 5600 0007 85");
    EXPECT_TRUE(IBANOk("FI21 1234 5600 0007 85"));
    EXPECT_FALSE(IBANOk("FI22 1234 5600 0007 85"));
    EXPECT_FALSE(IBANOk("FI21 1234 5600 0007 8"));
    EXPECT_FALSE(IBANOk("2112345600000785"));
    EXPECT_TRUE(prompts.shown().empty());
}

// The check digits of a Finnish IBAN used to go unchecked: FI99 with a valid
// account part passed the account fields.
TEST_F(Accounts, FinnishIbanCheckDigitsAreChecked) {
    EXPECT_EQ(TarkistaPankkitili("FI22 1234 5600 0007 85"), "VIRHE");
    // Regression: the IBAN was named by its bare account part
    // ("12345600000785"), which the user had not typed; it is named in
    // groups of four, as the windows show it, however it was typed.
    expectMessage("FI22 1234 5600 0007 85", "IBANin tarkistenumerot eivät täsmää.");
    EXPECT_EQ(TarkistaPankkitili("fi2212345600000785"), "VIRHE");
    expectMessage("FI22 1234 5600 0007 85", "IBANin tarkistenumerot eivät täsmää.");
    // One digit short: the Finnish rules alone would fill it with a zero.
    EXPECT_EQ(TarkistaPankkitili("FI21 1234 5600 0007 8"), "VIRHE");
    expectMessage("FI21 1234 5600 0007 8", "Maan FI IBANissa on 18 merkkiä, tässä 17.");
}

// A letter in a Finnish IBAN's account part used to end in a run-time error;
// it is simply not a valid IBAN.
TEST_F(Accounts, FinnishIbanWithALetterIsNoIban) { EXPECT_FALSE(IBANOk("FI21 1234 5600 000A 85")); }

TEST_F(Accounts, DomesticAccountToIban) {
    EXPECT_EQ(TilinumeroIBAN("123456-785"), "FI2112345600000785");
    EXPECT_EQ(TilinumeroIBAN(""), "");
    EXPECT_EQ(TilinumeroIBAN("DE89370400440532013000"), "DE89370400440532013000");
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(TilinumeroIBAN("123456-786"), "123456-786");  // rejected: the check told the user
    expectMessage("123456-786");
}

// An account of bank group 7 used to keep its written digits, so its "IBAN"
// came out with 14 characters ("FI337661480009") that the program's own
// check refused. Every Finnish IBAN carries the 14-digit machine form.
TEST_F(Accounts, BankGroupSevenGivesAWholeIban) {
    const QString iban = TilinumeroIBAN("766148-0009");
    EXPECT_EQ(iban.size(), 18);
    EXPECT_EQ(iban.mid(4), "76614800000009");
    EXPECT_TRUE(IBANOk(iban));
    EXPECT_EQ(TarkistaPankkitili(iban), iban);
    EXPECT_TRUE(prompts.shown().empty());
}

// A foreign IBAN used to be pushed through the Finnish account rules (bank
// group, zero fill, Luhn) and was refused, or passed cut to 14 digits. It is
// checked by the IBAN rule of its own country and kept whole.
TEST_F(Accounts, ForeignIbanIsCheckedByTheIbanRule) {
    EXPECT_EQ(TarkistaPankkitili("DE89 3704 0044 0532 0130 00"), "DE89370400440532013000");
    EXPECT_EQ(TarkistaPankkitili("GB29nwbk60161331926819"), "GB29NWBK60161331926819");
    EXPECT_EQ(TarkistaPankkitili("NO9386011117947"), "NO9386011117947");
    EXPECT_TRUE(IBANOk("NL91 ABNA 0417 1643 00"));  // 18 characters, yet not Finnish
    EXPECT_TRUE(IBANOk("SE4550000000058398257466"));
    EXPECT_TRUE(prompts.shown().empty());

    EXPECT_EQ(TarkistaPankkitili("DE89 3704 0044 0532 0130 01"), "VIRHE");
    expectMessage("DE89 3704 0044 0532 0130 01", "IBANin tarkistenumerot eivät täsmää.");
    EXPECT_EQ(TarkistaPankkitili("DE89 3704 0044 0532 0130 000"), "VIRHE");  // length
    expectMessage("DE89 3704 0044 0532 0130 000", "Maan DE IBANissa on 22 merkkiä, tässä 23.");
    EXPECT_FALSE(IBANOk("NL91ABNA0417164301"));
    EXPECT_FALSE(IBANOk("SE455000000005839825746"));
}

// IBANs were taken only in upper case and only from 45 countries, so an IBAN
// typed in lower case, or one of Kosovo, Vatican City or Moldova (SEPA
// countries all), was refused. Every country of the registry is known, in
// either letter case, and the IBAN comes back in electronic form.
TEST_F(Accounts, EveryRegistryCountryInEitherCase) {
    EXPECT_TRUE(IBANOk("de89370400440532013000"));
    EXPECT_TRUE(IBANOk("XK051212012345678906"));
    EXPECT_EQ(TarkistaPankkitili("xk05 1212 0123 4567 8906"), "XK051212012345678906");
    EXPECT_EQ(TarkistaPankkitili("fi21 1234 5600 0007 85"), "FI2112345600000785");
    EXPECT_EQ(ibanElectronicForm(" va59 0011 2300 0012 3456 78"), "VA59001123000012345678");
    EXPECT_TRUE(prompts.shown().empty());
    // A letter where the country's structure has digits only.
    EXPECT_FALSE(IBANOk("VA59 0011 2300 0012 3456 7A"));
}

TEST_F(Accounts, RecognisedCountries) {
    const QStringList codes = ibanCountryCodes();
    EXPECT_EQ(codes.size(), 89);
    for (const char* sepa :
         {"AD", "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB",
          "GI", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MC", "MD", "ME",
          "MK", "MT", "NL", "NO", "PL", "PT", "RO", "RS", "SE", "SI", "SK", "SM", "VA", "AL"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(sepa))) << sepa;
    for (const QString& code : codes) {
        EXPECT_GE(ibanLength(code), 15) << code.toStdString();
        EXPECT_LE(ibanLength(code), 34) << code.toStdString();
    }
    EXPECT_EQ(ibanLength("FI"), 18);
    EXPECT_EQ(ibanLength("VA"), 22);
    EXPECT_EQ(ibanLength("MD"), 24);
    EXPECT_EQ(ibanLength("fi"), 0);
    EXPECT_EQ(ibanLength("US"), 0);
}

}  // namespace

// The same account showed as "FI10 1234 5600 0002 07" in one window and as
// "FI1012345600000207" in another. Every window shows an IBAN in groups of
// four, upper case, however it was stored; other texts are left as they are.
TEST_F(Accounts, AnIbanShowsInGroupsOfFour) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"FI1012345600000207", "FI10 1234 5600 0002 07"},
                 {"FI10 1234 5600 0002 07", "FI10 1234 5600 0002 07"},
                 {"fi10 12345600000207", "FI10 1234 5600 0002 07"},
                 {"DE89370400440532013000", "DE89 3704 0044 0532 0130 00"},
                 {"123456-785", "123456-785"},
                 {"FI10 1234-5600", "FI10 1234-5600"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ibanPrintForm(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown))
            << c.stored;
    EXPECT_TRUE(prompts.shown().empty());
}

// A BIC was taken in any form ("NDEAFIH", "ND3AFIHH"), and the bank's
// payment file schema then refused the whole file. A BIC is what that schema
// takes: six letters, a location of two and an optional branch of three.
TEST_F(Accounts, ABicIsWhatThePaymentFileSchemaTakes) {
    const struct {
        const char* bic;
        bool ok;
    } cases[] = {{"NDEAFIHH", true},   {"OKOYFIHHXXX", true},
                 {"HELSFIHH", true},   {"DABAFIHX", true},
                 {"AABAFI22", true},   {"NDEAFIH", false},
                 {"ND3AFIHH", false},  {"AABAF22", false},
                 {"NDEAFIHHX", false}, {"NDEAFI1H", false},
                 {"NDEAFIHO", false},  {"ndeafihh", false},
                 {"NDEA FIHH", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(BicOk(QString::fromLatin1(c.bic)), c.ok) << c.bic;

    // The field check passes an empty field and tells a wrong code in the
    // edition's words.
    EXPECT_FALSE(refuseBic(QString()));
    EXPECT_FALSE(refuseBic(QStringLiteral(" NDEAFIHH ")));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(refuseBic(QStringLiteral("NDEAFIH")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith("BIC-tunnus NDEAFIH on virheellinen."));
    EXPECT_EQ(prompts.last().title, "BIC-tunnuksen tarkistus");
    prompts.clear();
    setEdition(QStringLiteral("UK"));
    EXPECT_TRUE(refuseBic(QStringLiteral("AABAF22")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith("BIC AABAF22 is invalid."));
    EXPECT_EQ(prompts.last().title, "BIC check");
    prompts.clear();
}

// An e-invoice intermediator typed as a BIC gone wrong ("ND3AFIHH",
// "DABAFIH") was taken and written into every e-invoice's header. The
// intermediator is a bank's BIC or an operator's identifier: a text with a
// BIC's shape that is no BIC is refused with the BIC message, an operator's
// identifier is taken as it stands.
TEST_F(Accounts, AnIntermediatorIsABicOrAnOperatorsIdentifier) {
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {
        {"", false},
        {"NDEAFIHH", false},
        {"OKOYFIHHXXX", false},
        {"003723327487", false},
        {"E204503", false},
        {"003721291126", false},
        {"INEXCHANGE", false},
        {"PEPPOL", false},
        {"ND3AFIHH", true},
        {"DABAFIH", true},
        {"NDEAFIHHXX1", false},
        {"NDEAFI1H", true},
        {"ndeafihh", true},
        {"OKOYFIHHXX", false},
        {"1234FIHH", true},
    };
    for (const auto& c : cases) {
        prompts.clear();
        EXPECT_EQ(refuseIntermediator(QString::fromLatin1(c.typed)), c.refused) << c.typed;
        EXPECT_EQ(prompts.shown().size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused && !prompts.shown().empty()) {
            EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("BIC-tunnus ") +
                                                         QString::fromLatin1(c.typed) +
                                                         QStringLiteral(" on virheellinen.")))
                << prompts.last().prompt.toStdString();
            EXPECT_EQ(prompts.last().title, "BIC-tunnuksen tarkistus");
        }
    }
    prompts.clear();
}

// A domestic account ("123456-785") passed the account check of the biller's
// account, which every invoice prints in its IBAN box: the box showed a
// number no payer's bank takes as an IBAN. A field printed or written as an
// IBAN takes only an IBAN, and says so with the account check's message.
TEST_F(Accounts, AFieldPrintedAsAnIbanTakesOnlyAnIban) {
    const struct {
        const char* typed;
        const char* named;   // in the message; "" when taken
        const char* reason;  // how the reason begins
    } cases[] = {
        {"", "", ""},
        {"FI21 1234 5600 0007 85", "", ""},
        {"fi2112345600000785", "", ""},
        {"DE89 3704 0044 0532 0130 00", "", ""},
        {"123456-785", "123456-785", "Tilinumero annetaan IBAN-muodossa"},
        {" 12345600000785 ", "12345600000785", "Tilinumero annetaan IBAN-muodossa"},
        {"FI2112345600000786", "FI21 1234 5600 0007 86", "IBANin tarkistenumerot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool refused = *c.named != '\0';
        EXPECT_EQ(refuseIban(QString::fromUtf8(c.typed)), refused);
        if (!refused) {
            EXPECT_TRUE(prompts.shown().empty());
            continue;
        }
        ASSERT_EQ(prompts.shown().size(), 1u);
        const QString shown = prompts.last().prompt.trimmed();
        EXPECT_TRUE(shown.startsWith("Pankkitili " + QString::fromUtf8(c.named) + " virheellinen"))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
        EXPECT_EQ(prompts.last().title, "Tarkistus");
        prompts.clear();
    }
}
