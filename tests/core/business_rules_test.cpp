// Published examples of the Finnish payment and identity rules, all in one
// table: every value here comes from an authority's or the banks' published
// material (or from the rules' own worked values), never from this program.

#include "common/test_support.h"
#include "core/barcode.h"
#include "core/context.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/viite.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QDate>

namespace {

using namespace kx::core;
using kx::platform::Money;

enum class Rule {
    NationalReference,  // input: the base digits; expected: the machine form
    RfReference,        // input: a national reference; expected: its RF form
    RfValid,            // input: an RF reference that is valid
    Iban,               // input: an IBAN in either form; expected: it without blanks
    DomesticToIban,     // input: a domestic account; expected: its IBAN
    IdentityCode,       // input: a valid personal identity code
    BusinessId,         // input: a valid business ID
    Barcode,            // account, amount, reference, due date; expected: 54 digits
};

struct Vector {
    Rule rule;
    const char* source;
    const char* input;
    const char* expected = "";
    // Bank barcode only.
    const char* account = "";
    const char* amount = "";
    const char* due = "";  // ISO date, empty: none
    int check = -1;        // Code 128 check value, -1: not asserted
};

// Sources:
//  FF-REF  Finance Finland, domestic reference and RF reference guides
//  FF-BAR  Finance Finland, Bank Bar Code Guide 5.3 (test invoices of sections 9 and 10)
//  ISO     ISO 13616 IBAN registry and ISO 11649 examples
//  OP      OP Financial Group, IBAN account number page
//  DVV     Digital and Population Data Services Agency: identity code examples and the
//          fictitious test persons of the 2023 century-sign reform
//  PUB     the business ID example used in the register's and validators' published format help
//  RULE    worked values of the rules themselves
const Vector kPublished[] = {
    // National references, 7-3-1.
    {Rule::NationalReference, "RULE", "123", "1232"},
    {Rule::NationalReference, "FF-REF", "234823", "2348236"},
    {Rule::NationalReference, "FF-BAR", "86851625961989", "868516259619897"},
    {Rule::NationalReference, "FF-BAR", "55958224329467", "559582243294671"},
    {Rule::NationalReference, "FF-BAR", "6987567208343536", "69875672083435364"},
    {Rule::NationalReference, "FF-BAR", "775847479064748", "7758474790647489"},
    {Rule::NationalReference, "FF-BAR", "7877767965662868", "78777679656628687"},
    {Rule::NationalReference, "FF-BAR", "86862", "868624"},
    {Rule::NationalReference, "FF-BAR", "9212537425253989773", "92125374252539897737"},
    {Rule::NationalReference, "FF-BAR", "59073839", "590738390"},
    {Rule::NationalReference, "FF-BAR", "135791", "1357914"},

    // RF creditor references, ISO 11649.
    {Rule::RfReference, "RULE", "1232", "RF111232"},
    {Rule::RfReference, "RULE", "12345678901234567894", "RF0912345678901234567894"},
    {Rule::RfReference, "FF-REF", "2348236", "RF332348236"},
    {Rule::RfReference, "FF-BAR", "868516259619897", "RF09868516259619897"},
    {Rule::RfReference, "FF-BAR", "559582243294671", "RF06559582243294671"},
    {Rule::RfReference, "FF-BAR", "7758474790647489", "RF847758474790647489"},
    {Rule::RfReference, "FF-BAR", "78777679656628687", "RF6078777679656628687"},
    {Rule::RfReference, "FF-BAR", "868624", "RF10868624"},
    {Rule::RfReference, "FF-BAR", "92125374252539897737", "RF7192125374252539897737"},
    {Rule::RfReference, "FF-BAR", "590738390", "RF66590738390"},
    {Rule::RfReference, "FF-BAR", "1357914", "RF951357914"},
    {Rule::RfValid, "ISO", "RF18 5390 0754 7034"},
    {Rule::RfValid, "ISO", "RF18539007547034"},
    {Rule::RfValid, "FF-BAR", "RF61 6987 5672 0839"},

    // IBANs of the registry and of the banks.
    {Rule::Iban, "ISO", "FI2112345600000785", "FI2112345600000785"},
    {Rule::Iban, "ISO", "FI21 1234 5600 0007 85", "FI2112345600000785"},
    {Rule::Iban, "ISO", "DE89370400440532013000", "DE89370400440532013000"},
    {Rule::Iban, "ISO", "DE89 3704 0044 0532 0130 00", "DE89370400440532013000"},
    {Rule::Iban, "ISO", "GB29NWBK60161331926819", "GB29NWBK60161331926819"},
    {Rule::Iban, "ISO", "FR1420041010050500013M02606", "FR1420041010050500013M02606"},
    {Rule::Iban, "ISO", "NL91ABNA0417164300", "NL91ABNA0417164300"},
    {Rule::Iban, "ISO", "SE4550000000058398257466", "SE4550000000058398257466"},
    {Rule::Iban, "ISO", "NO9386011117947", "NO9386011117947"},
    {Rule::Iban, "ISO", "BE68539007547034", "BE68539007547034"},
    {Rule::Iban, "ISO", "CH9300762011623852957", "CH9300762011623852957"},
    {Rule::Iban, "ISO", "AT611904300234573201", "AT611904300234573201"},
    {Rule::Iban, "ISO", "DK5000400440116243", "DK5000400440116243"},
    {Rule::Iban, "ISO", "EE382200221020145685", "EE382200221020145685"},
    {Rule::Iban, "ISO", "ES9121000418450200051332", "ES9121000418450200051332"},
    {Rule::Iban, "ISO", "IT60X0542811101000000123456", "IT60X0542811101000000123456"},
    {Rule::Iban, "OP", "FI49 5000 9420 0287 30", "FI4950009420028730"},
    {Rule::Iban, "FF-BAR", "FI79 4405 2020 0360 82", "FI7944052020036082"},
    {Rule::Iban, "FF-BAR", "FI58 1017 1000 0001 22", "FI5810171000000122"},
    {Rule::Iban, "FF-BAR", "FI02 5000 4640 0013 02", "FI0250004640001302"},
    {Rule::Iban, "FF-BAR", "FI15 6601 0001 5306 41", "FI1566010001530641"},
    {Rule::Iban, "FF-BAR", "FI16 8000 1400 0502 67", "FI1680001400050267"},
    {Rule::Iban, "FF-BAR", "FI73 3131 3001 0000 58", "FI7331313001000058"},
    {Rule::Iban, "FF-BAR", "FI83 3301 0001 1007 75", "FI8333010001100775"},
    {Rule::Iban, "FF-BAR", "FI39 3636 3002 0924 92", "FI3936363002092492"},
    {Rule::Iban, "FF-BAR", "FI92 3939 0001 0033 91", "FI9239390001003391"},
    {Rule::DomesticToIban, "ISO", "123456-785", "FI2112345600000785"},
    {Rule::DomesticToIban, "OP", "500094-20028730", "FI4950009420028730"},

    // Personal identity codes, old and 2023 century signs.
    {Rule::IdentityCode, "DVV", "131052-308T"},
    {Rule::IdentityCode, "DVV", "010594Y9032"},
    {Rule::IdentityCode, "DVV", "010594Y9021"},
    {Rule::IdentityCode, "DVV", "020594X903P"},
    {Rule::IdentityCode, "DVV", "020594X902N"},
    {Rule::IdentityCode, "DVV", "030594W903B"},
    {Rule::IdentityCode, "DVV", "030694W9024"},
    {Rule::IdentityCode, "DVV", "040594V9030"},
    {Rule::IdentityCode, "DVV", "040594V902Y"},
    {Rule::IdentityCode, "DVV", "050594U903M"},
    {Rule::IdentityCode, "DVV", "050594U902L"},
    {Rule::IdentityCode, "DVV", "010516B903X"},
    {Rule::IdentityCode, "DVV", "010516B902W"},
    {Rule::IdentityCode, "DVV", "020516C903K"},
    {Rule::IdentityCode, "DVV", "020516C902J"},
    {Rule::IdentityCode, "DVV", "030516D9037"},
    {Rule::IdentityCode, "DVV", "030516D9026"},
    {Rule::IdentityCode, "DVV", "010501E9032"},
    {Rule::IdentityCode, "DVV", "020502E902X"},
    {Rule::IdentityCode, "DVV", "020503F9037"},
    {Rule::IdentityCode, "DVV", "020504A902E"},
    {Rule::IdentityCode, "DVV", "020504B904H"},

    // Business IDs.
    {Rule::BusinessId, "RULE", "1572860-0"},
    {Rule::BusinessId, "PUB", "0737546-2"},

    // Bank barcodes, version 4 (national reference) ...
    {Rule::Barcode, "FF-BAR", "86851 62596 19897",
     "479440520200360820048831500000000868516259619897100612", "FI79 4405 2020 0360 82", "4883.15",
     "2010-06-12", 40},
    {Rule::Barcode, "FF-BAR", "55958 22432 94671",
     "458101710000001220004829900000000559582243294671120131", "FI58 1017 1000 0001 22", "482.99",
     "2012-01-31", 55},
    {Rule::Barcode, "FF-BAR", "69 87567 20834 35364",
     "402500046400013020006938000000069875672083435364110724", "FI02 5000 4640 0013 02", "693.80",
     "2011-07-24", 14},
    {Rule::Barcode, "FF-BAR", "7 75847 47906 47489",
     "415660100015306410074445400000007758474790647489191219", "FI15 6601 0001 5306 41", "7444.54",
     "2019-12-19", 63},
    {Rule::Barcode, "FF-BAR", "78 77767 96566 28687",
     "416800014000502670009358500000078777679656628687000000", "FI16 8000 1400 0502 67", "935.85",
     "", 30},
    {Rule::Barcode, "FF-BAR", "8 68624", "473313130010000580000000000000000000000000868624130809",
     "FI73 3131 3001 0000 58", "0.00", "2013-08-09", 68},
    {Rule::Barcode, "FF-BAR", "92125 37425 25398 97737",
     "483330100011007751500002000092125374252539897737160525", "FI83 3301 0001 1007 75",
     "150000.20", "2016-05-25", 45},
    {Rule::Barcode, "FF-BAR", "5907 38390",
     "439363630020924920000010300000000000000590738390230311", "FI39 3636 3002 0924 92", "1.03",
     "2023-03-11", 9},
    {Rule::Barcode, "FF-BAR", "13 57914", "492393900010033910000000200000000000000001357914991224",
     "FI92 3939 0001 0033 91", "0.02", "2099-12-24", 30},
    // ... and version 5 (RF reference).
    {Rule::Barcode, "FF-BAR", "RF09 8685 1625 9619 897",
     "579440520200360820048831509000000868516259619897100612", "FI79 4405 2020 0360 82", "4883.15",
     "2010-06-12", 74},
    {Rule::Barcode, "FF-BAR", "RF06 5595 8224 3294 671",
     "558101710000001220004829906000000559582243294671100131", "FI58 1017 1000 0001 22", "482.99",
     "2010-01-31", 31},
    // The check value the guide prints for this one does not follow from its
    // own digits under the Code 128 rule, so only the digits are compared.
    {Rule::Barcode, "FF-BAR", "RF61 6987 5672 0839",
     "502500046400013020006938061000000000698756720839110724", "FI02 5000 4640 0013 02", "693.80",
     "2011-07-24", -1},
    {Rule::Barcode, "FF-BAR", "RF84 7758 4747 9064 7489",
     "515660100015306410074445484000007758474790647489191219", "FI15 6601 0001 5306 41", "7444.54",
     "2019-12-19", 16},
    {Rule::Barcode, "FF-BAR", "RF60 7877 7679 6566 2868 7",
     "516800014000502670009358560000078777679656628687000000", "FI16 8000 1400 0502 67", "935.85",
     "", 15},
    {Rule::Barcode, "FF-BAR", "RF10 8686 24",
     "573313130010000580000000010000000000000000868624130809", "FI73 3131 3001 0000 58", "0.00",
     "2013-08-09", 91},
    {Rule::Barcode, "FF-BAR", "RF71 9212 5374 2525 3989 7737",
     "583330100011007751500002071092125374252539897737160525", "FI83 3301 0001 1007 75",
     "150000.20", "2016-05-25", 80},
    {Rule::Barcode, "FF-BAR", "RF66 5907 3839 0",
     "539363630020924920000010366000000000000590738390230311", "FI39 3636 3002 0924 92", "1.03",
     "2023-03-11", 10},
    {Rule::Barcode, "FF-BAR", "RF95 1357 914",
     "592393900010033910000000295000000000000001357914991224", "FI92 3939 0001 0033 91", "0.02",
     "2099-12-24", 33},
};

QString q(const char* text) { return QString::fromUtf8(text); }

TEST(PublishedVectors, AllPass) {
    kx::platform::ui::ScriptedPrompts prompts;
    setEdition(QStringLiteral("FI"));
    for (const Vector& v : kPublished) {
        SCOPED_TRACE(std::string(v.source) + " " + v.input);
        switch (v.rule) {
            case Rule::NationalReference: {
                QString number = q(v.input);
                LaskeViitteenTarkiste(number);
                EXPECT_EQ(number, q(v.expected));
                EXPECT_TRUE(ViiteOk(q(v.expected)));
                break;
            }
            case Rule::RfReference: {
                QString national = q(v.input);
                EXPECT_EQ(MuodostaRFViite(national), q(v.expected));
                EXPECT_TRUE(ViiteOk(q(v.expected)));
                EXPECT_TRUE(ViiteOk(q(v.input)));
                break;
            }
            case Rule::RfValid:
                EXPECT_TRUE(ViiteOk(q(v.input)));
                break;
            case Rule::Iban:
                EXPECT_TRUE(IBANOk(q(v.input)));
                EXPECT_EQ(TarkistaPankkitili(q(v.input)), q(v.expected));
                break;
            case Rule::DomesticToIban:
                EXPECT_EQ(TilinumeroIBAN(q(v.input)), q(v.expected));
                EXPECT_TRUE(IBANOk(q(v.expected)));
                break;
            case Rule::IdentityCode:
                EXPECT_TRUE(HetuOk(q(v.input)));
                break;
            case Rule::BusinessId:
                EXPECT_TRUE(YtunnusOk(q(v.input)));
                break;
            case Rule::Barcode: {
                BarcodeRun run(q(v.account));
                ASSERT_TRUE(run.ok()) << run.message().toStdString();
                const QDate due = *v.due ? QDate::fromString(q(v.due), Qt::ISODate) : QDate();
                const QString text = run.barcodeFor(*Money::parse(q(v.amount)), q(v.input), due);
                ASSERT_EQ(text.size(), 30);
                // The font text: start, 27 pairs, check, stop.
                EXPECT_EQ(text.front(), QChar(kBarcodeStart));
                EXPECT_EQ(text.back(), QChar(kBarcodeStop));
                QString pairs;
                for (int i = 1; i <= 27; ++i) {
                    const QString pair = q(v.expected).mid((i - 1) * 2, 2);
                    pairs += barcodeFontCharacter(pair.toInt());
                }
                EXPECT_EQ(text.mid(1, 27), pairs);
                if (v.check >= 0) {
                    EXPECT_EQ(text[28], barcodeFontCharacter(v.check));
                }

                QString digits;
                const QString version = q(v.expected).left(1);
                const QString account = TarkistaPankkitili(q(v.account)).mid(2);
                const QString reference =
                    version == QStringLiteral("5") ? barcodeRfField(q(v.input)) : q(v.input);
                EXPECT_EQ(MuodostaViivakoodi(account, *Money::parse(q(v.amount)), reference, due,
                                             digits, version),
                          text);
                EXPECT_EQ(barcodeDigitString(digits), q(v.expected));
                break;
            }
        }
    }
    // None of the published values is refused, so no check spoke up.
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
