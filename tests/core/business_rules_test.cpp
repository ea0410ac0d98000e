// Published examples of the Finnish payment and identity rules, all in one
// table: every value here comes from an authority's or the banks' published
// material, from the IBAN registry, or is computed by hand from the rules'
// own definitions (RULE), never from this program.

#include "common/test_support.h"
#include "core/barcode.h"
#include "core/context.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/viite.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QStringList>

namespace {

using namespace kx::core;
using kx::platform::Money;

enum class Rule {
    NationalReference,    // input: the base digits; expected: the machine form
    RfReference,          // input: a national reference; expected: its RF form
    RfValid,              // input: an RF reference that is valid
    Iban,                 // input: an IBAN in either form; expected: it without blanks
    DomesticToIban,       // input: a domestic account; expected: its IBAN
    IdentityCode,         // input: a valid personal identity code
    BusinessId,           // input: a valid business ID
    Barcode,              // account, amount, reference, due date; expected: 54 digits
    ReferenceTyped,       // input: a valid reference as typed; expected: its electronic form
    ReferenceRefused,     // input: no valid reference
    BaseRefused,          // input: a base that makes no reference; expected: the reason
    IbanRefused,          // input: no valid IBAN; expected: the reason the check gives
    IdentityCodeRefused,  // input: no valid personal identity code
    BusinessIdRefused,    // input: no valid business ID; expected: the message's first line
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
//  REG     the example IBAN of each country's entry in the IBAN registry (ISO 13616)
//  RULE    worked values of the rules themselves, computed by hand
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
    // Every country of the registry, SEPA and beyond, with its own example:
    // only 45 countries were known, so Vatican City, Moldova and 42 more
    // were refused, and an IBAN typed in lower case was no IBAN.
    {Rule::Iban, "REG", "AD1200012030200359100100", "AD1200012030200359100100"},
    {Rule::Iban, "REG", "AE070331234567890123456", "AE070331234567890123456"},
    {Rule::Iban, "REG", "AL47212110090000000235698741", "AL47212110090000000235698741"},
    {Rule::Iban, "REG", "AT611904300234573201", "AT611904300234573201"},
    {Rule::Iban, "REG", "AZ21NABZ00000000137010001944", "AZ21NABZ00000000137010001944"},
    {Rule::Iban, "REG", "BA391290079401028494", "BA391290079401028494"},
    {Rule::Iban, "REG", "BE68539007547034", "BE68539007547034"},
    {Rule::Iban, "REG", "BG80BNBG96611020345678", "BG80BNBG96611020345678"},
    {Rule::Iban, "REG", "BH67BMAG00001299123456", "BH67BMAG00001299123456"},
    {Rule::Iban, "REG", "BI4210000100010000332045181", "BI4210000100010000332045181"},
    {Rule::Iban, "REG", "BR1800360305000010009795493C1", "BR1800360305000010009795493C1"},
    {Rule::Iban, "REG", "BY13NBRB3600900000002Z00AB00", "BY13NBRB3600900000002Z00AB00"},
    {Rule::Iban, "REG", "CH9300762011623852957", "CH9300762011623852957"},
    {Rule::Iban, "REG", "CR05015202001026284066", "CR05015202001026284066"},
    {Rule::Iban, "REG", "CY17002001280000001200527600", "CY17002001280000001200527600"},
    {Rule::Iban, "REG", "CZ6508000000192000145399", "CZ6508000000192000145399"},
    {Rule::Iban, "REG", "DE89370400440532013000", "DE89370400440532013000"},
    {Rule::Iban, "REG", "DJ2100010000000154000100186", "DJ2100010000000154000100186"},
    {Rule::Iban, "REG", "DK5000400440116243", "DK5000400440116243"},
    {Rule::Iban, "REG", "DO28BAGR00000001212453611324", "DO28BAGR00000001212453611324"},
    {Rule::Iban, "REG", "EE382200221020145685", "EE382200221020145685"},
    {Rule::Iban, "REG", "EG380019000500000000263180002", "EG380019000500000000263180002"},
    {Rule::Iban, "REG", "ES9121000418450200051332", "ES9121000418450200051332"},
    {Rule::Iban, "REG", "FI2112345600000785", "FI2112345600000785"},
    {Rule::Iban, "REG", "FK88SC123456789012", "FK88SC123456789012"},
    {Rule::Iban, "REG", "FO6264600001631634", "FO6264600001631634"},
    {Rule::Iban, "REG", "FR1420041010050500013M02606", "FR1420041010050500013M02606"},
    {Rule::Iban, "REG", "GB29NWBK60161331926819", "GB29NWBK60161331926819"},
    {Rule::Iban, "REG", "GE29NB0000000101904917", "GE29NB0000000101904917"},
    {Rule::Iban, "REG", "GI75NWBK000000007099453", "GI75NWBK000000007099453"},
    {Rule::Iban, "REG", "GL8964710001000206", "GL8964710001000206"},
    {Rule::Iban, "REG", "GR1601101250000000012300695", "GR1601101250000000012300695"},
    {Rule::Iban, "REG", "GT82TRAJ01020000001210029690", "GT82TRAJ01020000001210029690"},
    {Rule::Iban, "REG", "HN88CABF00000000000250005469", "HN88CABF00000000000250005469"},
    {Rule::Iban, "REG", "HR1210010051863000160", "HR1210010051863000160"},
    {Rule::Iban, "REG", "HU42117730161111101800000000", "HU42117730161111101800000000"},
    {Rule::Iban, "REG", "IE29AIBK93115212345678", "IE29AIBK93115212345678"},
    {Rule::Iban, "REG", "IL620108000000099999999", "IL620108000000099999999"},
    {Rule::Iban, "REG", "IQ98NBIQ850123456789012", "IQ98NBIQ850123456789012"},
    {Rule::Iban, "REG", "IS140159260076545510730339", "IS140159260076545510730339"},
    {Rule::Iban, "REG", "IT60X0542811101000000123456", "IT60X0542811101000000123456"},
    {Rule::Iban, "REG", "JO94CBJO0010000000000131000302", "JO94CBJO0010000000000131000302"},
    {Rule::Iban, "REG", "KW81CBKU0000000000001234560101", "KW81CBKU0000000000001234560101"},
    {Rule::Iban, "REG", "KZ86125KZT5004100100", "KZ86125KZT5004100100"},
    {Rule::Iban, "REG", "LB62099900000001001901229114", "LB62099900000001001901229114"},
    {Rule::Iban, "REG", "LC55HEMM000100010012001200023015", "LC55HEMM000100010012001200023015"},
    {Rule::Iban, "REG", "LI21088100002324013AA", "LI21088100002324013AA"},
    {Rule::Iban, "REG", "LT121000011101001000", "LT121000011101001000"},
    {Rule::Iban, "REG", "LU280019400644750000", "LU280019400644750000"},
    {Rule::Iban, "REG", "LV80BANK0000435195001", "LV80BANK0000435195001"},
    {Rule::Iban, "REG", "LY83002048000020100120361", "LY83002048000020100120361"},
    {Rule::Iban, "REG", "MC5811222000010123456789030", "MC5811222000010123456789030"},
    {Rule::Iban, "REG", "MD24AG000225100013104168", "MD24AG000225100013104168"},
    {Rule::Iban, "REG", "ME25505000012345678951", "ME25505000012345678951"},
    {Rule::Iban, "REG", "MK07250120000058984", "MK07250120000058984"},
    {Rule::Iban, "REG", "MN121234123456789123", "MN121234123456789123"},
    {Rule::Iban, "REG", "MR1300020001010000123456753", "MR1300020001010000123456753"},
    {Rule::Iban, "REG", "MT84MALT011000012345MTLCAST001S", "MT84MALT011000012345MTLCAST001S"},
    {Rule::Iban, "REG", "MU17BOMM0101101030300200000MUR", "MU17BOMM0101101030300200000MUR"},
    {Rule::Iban, "REG", "NI45BAPR00000013000003558124", "NI45BAPR00000013000003558124"},
    {Rule::Iban, "REG", "NL91ABNA0417164300", "NL91ABNA0417164300"},
    {Rule::Iban, "REG", "NO9386011117947", "NO9386011117947"},
    {Rule::Iban, "REG", "OM810180000001299123456", "OM810180000001299123456"},
    {Rule::Iban, "REG", "PK36SCBL0000001123456702", "PK36SCBL0000001123456702"},
    {Rule::Iban, "REG", "PL61109010140000071219812874", "PL61109010140000071219812874"},
    {Rule::Iban, "REG", "PS92PALS000000000400123456702", "PS92PALS000000000400123456702"},
    {Rule::Iban, "REG", "PT50000201231234567890154", "PT50000201231234567890154"},
    {Rule::Iban, "REG", "QA58DOHB00001234567890ABCDEFG", "QA58DOHB00001234567890ABCDEFG"},
    {Rule::Iban, "REG", "RO49AAAA1B31007593840000", "RO49AAAA1B31007593840000"},
    {Rule::Iban, "REG", "RS35260005601001611379", "RS35260005601001611379"},
    {Rule::Iban, "REG", "RU0304452522540817810538091310419", "RU0304452522540817810538091310419"},
    {Rule::Iban, "REG", "SA0380000000608010167519", "SA0380000000608010167519"},
    {Rule::Iban, "REG", "SC18SSCB11010000000000001497USD", "SC18SSCB11010000000000001497USD"},
    {Rule::Iban, "REG", "SD2129010501234001", "SD2129010501234001"},
    {Rule::Iban, "REG", "SE4550000000058398257466", "SE4550000000058398257466"},
    {Rule::Iban, "REG", "SI56263300012039086", "SI56263300012039086"},
    {Rule::Iban, "REG", "SK3112000000198742637541", "SK3112000000198742637541"},
    {Rule::Iban, "REG", "SM86U0322509800000000270100", "SM86U0322509800000000270100"},
    {Rule::Iban, "REG", "SO211000001001000100141", "SO211000001001000100141"},
    {Rule::Iban, "REG", "ST23000100010051845310146", "ST23000100010051845310146"},
    {Rule::Iban, "REG", "SV62CENR00000000000000700025", "SV62CENR00000000000000700025"},
    {Rule::Iban, "REG", "TL380080012345678910157", "TL380080012345678910157"},
    {Rule::Iban, "REG", "TN5910006035183598478831", "TN5910006035183598478831"},
    {Rule::Iban, "REG", "TR330006100519786457841326", "TR330006100519786457841326"},
    {Rule::Iban, "REG", "UA213223130000026007233566001", "UA213223130000026007233566001"},
    {Rule::Iban, "REG", "VA59001123000012345678", "VA59001123000012345678"},
    {Rule::Iban, "REG", "VG96VPVG0000012345678901", "VG96VPVG0000012345678901"},
    {Rule::Iban, "REG", "XK051212012345678906", "XK051212012345678906"},
    {Rule::Iban, "REG", "YE15CBYE0001018861234567891234", "YE15CBYE0001018861234567891234"},
    // As people type and print them: groups with blanks, either letter case.
    {Rule::Iban, "RULE", "fi21 1234 5600 0007 85", "FI2112345600000785"},
    {Rule::Iban, "RULE", "Md24 ag00 0225 1000 1310 4168", "MD24AG000225100013104168"},
    {Rule::Iban, "RULE", "va59 0011 2300 0012 3456 78", "VA59001123000012345678"},
    {Rule::Iban, "RULE", "gb29 nwbk 6016 1331 9268 19", "GB29NWBK60161331926819"},
    // Refusals: the check used to say only "virheellinen", now it says why.
    {Rule::IbanRefused, "RULE", "DE89 3704 0044 0532 0130 01",
     "IBANin tarkistenumerot eivät täsmää."},
    {Rule::IbanRefused, "RULE", "DE89 3704 0044 0532 0130 000",
     "Maan DE IBANissa on 22 merkkiä, tässä 23."},
    {Rule::IbanRefused, "RULE", "VA59 0011 2300 0012 3456 7",
     "Maan VA IBANissa on 22 merkkiä, tässä 21."},
    {Rule::IbanRefused, "RULE", "US12 3456 7890 1234",
     "Maatunnusta US ei ole IBAN-maiden luettelossa."},
    {Rule::IbanRefused, "RULE", "DE89 3704 0044 0532 0130 0A",
     "IBANin 22. merkin pitää olla numero."},
    {Rule::IbanRefused, "RULE", "GB29 1WBK 6016 1331 9268 19",
     "IBANin 5. merkin pitää olla kirjain."},
    {Rule::IbanRefused, "RULE", "DEX9 3704 0044 0532 0130 00",
     "IBANin 3. merkin pitää olla numero."},
    {Rule::IbanRefused, "RULE", "MD24 AG00 0225 1000 1310 416-",
     "IBANin 24. merkin pitää olla kirjain tai numero."},
    // Right IBAN check digits around a domestic account whose own check digit is wrong.
    {Rule::IbanRefused, "RULE", "FI91 1234 5600 0007 86",
     "Tilinumero-osa ei ole kelvollinen suomalainen tilinumero."},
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

    // References as typed (RF in either case, blanks between groups), and
    // references outside the national format of 4 to 20 digits with the
    // check digit, which passed before ("123") or were built ("12a3" gave
    // "12a30", a 20-digit base a 21-digit reference).
    {Rule::ReferenceTyped, "RULE", "rf18 5390 0754 7034", "RF18539007547034"},
    {Rule::ReferenceTyped, "RULE", "Rf11 1232", "RF111232"},
    {Rule::ReferenceTyped, "RULE", "1 232", "1232"},
    {Rule::ReferenceTyped, "RULE", "00000000000000001232", "00000000000000001232"},
    {Rule::ReferenceRefused, "RULE", "13"},                     // 1 and its check digit
    {Rule::ReferenceRefused, "RULE", "123"},                    // 12 and its check digit
    {Rule::ReferenceRefused, "RULE", "0123"},                   // leading zeros are no digits of it
    {Rule::ReferenceRefused, "RULE", "000000000000000001232"},  // 21 digits
    {Rule::ReferenceRefused, "RULE", "rf18 5390 0754 7035"},
    {Rule::BaseRefused, "RULE", "12a3", "siinä saa olla vain numeroita."},
    {Rule::BaseRefused, "RULE", "12-3", "siinä saa olla vain numeroita."},
    {Rule::BaseRefused, "RULE", "12345678901234567890", "viitteessä olisi yli 20 numeroa."},
    {Rule::BaseRefused, "RULE", "5", "viitteessä pitää olla vähintään 4 numeroa."},
    {Rule::BaseRefused, "RULE", "012", "viitteessä pitää olla vähintään 4 numeroa."},

    // Individual numbers 000 and 001 are never issued, yet codes with them
    // passed (their check characters are right for the number).
    {Rule::IdentityCode, "RULE", "010101-002S"},
    {Rule::IdentityCodeRefused, "RULE", "010101-000P"},
    {Rule::IdentityCodeRefused, "RULE", "010101-001R"},
    {Rule::IdentityCodeRefused, "RULE", "131052-000V"},
    {Rule::IdentityCodeRefused, "RULE", "131052A001W"},

    // Business IDs. Anything of 13 characters used to pass once its first
    // nine made an ID ("2077474-01234", "2077474-0----"), and nine digits
    // without a dash lost their first digit unseen: an ID is seven digits,
    // a dash and the check digit, with an establishment's "-123" at most.
    {Rule::BusinessId, "RULE", "1572860-0"},
    {Rule::BusinessId, "PUB", "0737546-2"},
    {Rule::BusinessId, "RULE", "2077474-0"},
    {Rule::BusinessId, "RULE", "2077474-0-123"},
    {Rule::BusinessIdRefused, "RULE", "2077474-01234", "Y-tunnus 2077474-01234 on virheellinen."},
    {Rule::BusinessIdRefused, "RULE", "2077474-0----", "Y-tunnus 2077474-0---- on virheellinen."},
    {Rule::BusinessIdRefused, "RULE", "2077474-0-12a",
     "Y-tunnus 2077474-0-12a on virheellinen. Tunnuksessa saa olla vain numeroita ja väliviiva."},
    {Rule::BusinessIdRefused, "RULE", "915728600", "Y-tunnus 915728600 on virheellinen."},
    {Rule::BusinessIdRefused, "RULE", "1572860000001", "Y-tunnus 1572860000001 on virheellinen."},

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
            case Rule::ReferenceTyped:
                EXPECT_TRUE(ViiteOk(q(v.input)));
                EXPECT_EQ(electronicReference(q(v.input)), q(v.expected));
                break;
            case Rule::ReferenceRefused:
                EXPECT_FALSE(ViiteOk(q(v.input)));
                break;
            case Rule::BaseRefused: {
                QString base = q(v.input);
                try {
                    MuodostaViite(base, finnishReferenceSettings("", "", 0));
                    ADD_FAILURE() << "no error";
                } catch (const kx::platform::Error& e) {
                    EXPECT_EQ(e.number(), 5);
                    EXPECT_EQ(e.text(), "Viitenumeroa ei voi muodostaa luvusta " + q(v.input) +
                                            ": " + q(v.expected));
                }
                break;
            }
            case Rule::IbanRefused: {
                EXPECT_FALSE(IBANOk(q(v.input)));
                EXPECT_EQ(TarkistaPankkitili(q(v.input)), kAccountError);
                ASSERT_EQ(prompts.shown().size(), 1u);
                const QStringList lines = prompts.last().prompt.trimmed().split(u'\n');
                ASSERT_EQ(lines.size(), 2);
                EXPECT_EQ(lines[0].trimmed(),
                          "Pankkitili " + ibanPrintForm(q(v.input)) + " virheellinen");
                EXPECT_EQ(lines[1], q(v.expected));
                prompts.clear();
                break;
            }
            case Rule::IdentityCodeRefused:
                EXPECT_FALSE(HetuOk(q(v.input)));
                break;
            case Rule::BusinessIdRefused:
                EXPECT_FALSE(YtunnusOk(q(v.input)));
                ASSERT_EQ(prompts.shown().size(), 1u);
                EXPECT_EQ(prompts.last().prompt.section(u'\n', 0, 0), q(v.expected));
                prompts.clear();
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
    // No valid value is refused, so no check spoke up but for the refusals.
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
