// camt.054 notifications written by hand from the ISO 20022 schemas, read
// and booked: returns and reversals, several references in one transfer,
// the bank's own identity of an entry, another account's file and the
// amounts the schema does not allow. Every fixture that should be valid is
// first checked against its schema.

#include "bankfile_booking_fixture.h"
#include "invoicing/bankfiles/camt054.h"
#include "purchases/purchase_fixture.h"

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
namespace answer = platform::ui::answer;

QByteArray fixture(const QString& name) {
    return readFileBytes(fixturePath("invoicing/bankfiles/layouts/" + name));
}

TEST_F(BankFileBooking, Camt054Table) {
    const struct {
        const char* name;
        const char* file;
        const char* schema;  // empty: deliberately invalid
        std::optional<int> accountAnswer;
        QStringList notes;
        QStringList open;
        QStringList problems;
    } cases[] = {
        // A returned payment used to be skipped and left the invoice paid.
        {"return",
         "camt_return.xml",
         "camt.054.001.02.xsd",
         std::nullopt,
         {"Palautus. Kirjattu -50,00", ""},
         {"1001|100", "1002|200", "1003|50", "1005|-40"},
         {}},
        {"reversal",
         "camt_reversal.xml",
         "camt.054.001.08.xsd",
         std::nullopt,
         {"Kirjattu", "Palautus. Kirjattu -100,00", ""},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {}},
        // Only the first structured reference of a transaction used to count.
        {"invoice less credit note",
         "camt_two_references.xml",
         "camt.054.001.04.xsd",
         std::nullopt,
         {"Kirjattu", "Hyvityslasku. Kirjattu -40,00", ""},
         {"1001|100", "1002|0", "1003|0", "1005|0"},
         {}},
        // A credit note named only by its document number used to drop the
        // whole transfer as references that do not add up; it is paid less
        // on the reference.
        {"invoice less a credit note named by its number",
         "camt_invoice_less_credit_note_number.xml",
         "camt.054.001.02.xsd",
         std::nullopt,
         {"Alisuoritus. Kirjattu 160,00 / 200,00", ""},
         {"1001|100", "1002|40", "1003|0", "1005|-40"},
         {}},
        // The second payment of a day used to be refused as a duplicate.
        {"two payments on one day",
         "camt_two_on_one_day.xml",
         "camt.054.001.02.xsd",
         std::nullopt,
         {"Alisuoritus. Kirjattu 30,00 / 200,00", "Alisuoritus. Kirjattu 30,00 / 170,00", ""},
         {"1001|100", "1002|140", "1003|0", "1005|-40"},
         {}},
        {"another account, booked when the user says so",
         "camt_other_account.xml",
         "camt.054.001.02.xsd",
         answer::Yes,
         {"Alisuoritus. Kirjattu 30,00 / 200,00", "Alisuoritus. Kirjattu 30,00 / 170,00", ""},
         {"1001|100", "1002|140", "1003|0", "1005|-40"},
         {}},
        {"sum of references differs from the transfer",
         "camt_sum_mismatch.xml",
         "camt.054.001.02.xsd",
         std::nullopt,
         {},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {QString::fromUtf8("viitteiden 10029, 10058 summat yhteensä tapahtuman summa 150.00 "
                            "(viitteissä 160.00, ero -10.00); tapahtumaa ei kirjata")}},
        // "-5.00" on a credit used to raise the open amount to 105,00, and
        // "1e30" to throw out of the reader.
        {"amounts the schema does not allow",
         "camt_bad_amounts.xml",
         "",
         std::nullopt,
         {},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {QString::fromUtf8("summa ei-negatiivisena desimaalilukuna pisteellä, enintään viisi "
                            "desimaalia (-5.00), viite 10016"),
          QString::fromUtf8("summa ei-negatiivisena desimaalilukuna pisteellä, enintään viisi "
                            "desimaalia (1e2), viite 10016"),
          QString::fromUtf8("summa ei-negatiivisena desimaalilukuna pisteellä, enintään viisi "
                            "desimaalia (1,5), viite 10016"),
          QString::fromUtf8("summa ei-negatiivisena desimaalilukuna pisteellä, enintään viisi "
                            "desimaalia (1e30), viite 10016"),
          QString::fromUtf8("summa, joka mahtuu rahasummaksi (123456789012345678 on liian "
                            "suuri), viite 10016")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const QByteArray bytes = fixture(QString::fromLatin1(c.file));
        if (*c.schema)
            ASSERT_EQ(schemaProblems(bytes, QStringLiteral("iso20022/") + c.schema), QString());
        LukuTulos read = lueCamt054Tiedosto(bytes, QStringLiteral("/pankki/") + c.file);
        EXPECT_EQ(problems(read), c.problems);
        for (const LukuOngelma& p : read.ongelmat) {
            EXPECT_EQ(p.tiedosto, QStringLiteral("/pankki/") + c.file);
            EXPECT_GT(p.rivi, 0);
        }
        const ViitekirjausTulos result = book(read.rivit, c.accountAnswer);
        EXPECT_EQ(result.tallennettu, !c.notes.isEmpty());
        EXPECT_EQ(notes(read.rivit), c.notes);
        EXPECT_EQ(openAmounts(), c.open);
    }
}

TEST_F(BankFileBooking, Camt054BadAmountLinesAreNamed) {
    const QByteArray bytes = fixture("camt_bad_amounts.xml");
    const LukuTulos read = lueCamt054Tiedosto(bytes, "/pankki/bad.xml");
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    ASSERT_EQ(read.ongelmat.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(read.ongelmat[i].rivi, 18 + static_cast<int>(i));
        EXPECT_EQ(read.ongelmat[i].raakaRivi, lines.value(17 + static_cast<int>(i)).trimmed());
    }
    EXPECT_TRUE(read.rivit.empty());
}

// Another account's file is booked only when the user chooses so: No
// changes nothing and asks nothing else.
TEST_F(BankFileBooking, Camt054OtherAccountNoBooksNothing) {
    LukuTulos read = lueCamt054Tiedosto(fixture("camt_other_account.xml"), "/pankki/o.xml");
    ASSERT_EQ(read.rivit.size(), 2u);
    const ViitekirjausTulos result = book(read.rivit, answer::No);
    EXPECT_FALSE(result.ajettu);
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.last().prompt,
              QString::fromUtf8("Tiedoston tili FI7433010001222090 ei ole yrityksen "
                                "pankkitili.\r\nKirjataanko tiedoston maksut silti?"));
    EXPECT_EQ(ledger.prompts.last().style, platform::ui::style::YesNo |
                                               platform::ui::style::Question |
                                               platform::ui::style::DefaultButton2);
    EXPECT_EQ(notes(read.rivit), (QStringList{"", ""}));
    EXPECT_EQ(openAmounts(), (QStringList{"1001|100", "1002|200", "1003|0", "1005|-40"}));
    EXPECT_EQ(ledger.one("SELECT Count(*) FROM Maksut WHERE Pankkitunnus > ''"), "0");
}

// The same file read twice used to be told apart only by invoice and day;
// now the bank's own reference of each entry says it is booked already. The
// file read again once asked for a voucher number before it said that its
// payments were booked: it is said first, and nothing is asked.
TEST_F(BankFileBooking, Camt054FileReadTwiceBooksOnce) {
    LukuTulos first = lueCamt054Tiedosto(fixture("camt_two_on_one_day.xml"), "/pankki/d.xml");
    ASSERT_TRUE(book(first.rivit).tallennettu);
    LukuTulos again = lueCamt054Tiedosto(fixture("camt_two_on_one_day.xml"), "/pankki/d.xml");
    ledger.prompts.clear();
    const ViitekirjausTulos second =
        invoicing::bankfiles::KirjaaViitemaksut(ledger.db, again.rivit, QStringLiteral("1910"),
                                                QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_FALSE(second.tallennettu);
    EXPECT_TRUE(second.joKirjattu);
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(ledger.prompts.shown()[0].prompt,
              QStringLiteral("Tiedoston maksut on jo kirjattu: 2 kpl, 60,00 e.\r\nNiitä ei "
                             "kirjata uudelleen."));
    EXPECT_EQ(notes(again.rivit), (QStringList{"Maksu on jo kirjattu (arkistotunnus P1)",
                                               "Maksu on jo kirjattu (arkistotunnus P2)"}));
    EXPECT_EQ(openAmounts(), (QStringList{"1001|100", "1002|140", "1003|0", "1005|-40"}));
    EXPECT_EQ(ledger.column("SELECT Pankkitunnus FROM Maksut WHERE Pankkitunnus > '' ORDER BY ID"),
              (QStringList{"12345600000785|P1|10029|+", "12345600000785|P2|10029|+"}));
}

}  // namespace
}  // namespace kx::test
