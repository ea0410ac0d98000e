// The customer import's store pass: matching by name, the numbers of new
// customers, values stored as typed and cut to their fields.

#include "imports_fixture.h"

#include "invoicing/imports/customer_import.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace kx::invoicing::imports;

namespace {

// Columns 1..12: name, street, postal code, town, e-mail, contact, phone,
// As.nro, business id, e-invoice address, operator, delivery method.
QStringList customerRow(const QString& name, const QString& street, const QString& phone,
                        const QString& asnro) {
    QStringList r{name, street, QString(), QString(), QString(), QString(), phone, asnro};
    while (r.size() < 12) r << QString();
    return r;
}

class CustomerImport : public kx::test::ImportsDb {
  protected:
    void SetUp() override {
        ImportsDb::SetUp();
        if (IsSkipped()) return;
        runFixture(QStringLiteral("tilaukset.sql"));
    }
    QStringList customers() {
        return rows("SELECT Asiakasnum, Nimi, Katuosoite, Puhelin FROM Asiakk ORDER BY Asiakasnum",
                    {0});
    }
};

TEST_P(CustomerImport, NumbersNamesAndCutValues) {
    const QString longName = QString(70, u'N');
    const QString longStreet = QStringLiteral("Pitkä katu ") + QString(60, u'k');
    const QList<QStringList> grid{
        // A known customer keeps its number: invoices point at it.
        customerRow("Beta Oy", "", "0501", "555"),
        // Stored as typed, apostrophe and "&" included.
        customerRow("O'Neil & Co", "Katu 1", "", ""),
        // A number in use: the running number instead, and the summary says so.
        customerRow("Delta Oy", "", "", "101"),
        // A free number is taken; the running number goes on from before it.
        customerRow("Epsilon Oy", "", "", "900"),
        customerRow("Zeta", "", "", ""),
        // Values longer than their fields are cut, for new and known alike.
        customerRow(longName, "", "", ""),
        customerRow("Beta Oy", longStreet, "", ""),
    };
    kx::platform::ui::ScriptedPrompts prompts;
    const CustomerImportOutcome out = TallennaAsiakastiedot(db, grid);
    ASSERT_TRUE(out.stored);
    EXPECT_EQ(customers(), QStringList({
                               "101|ALFA BETA OY|Vanha tie 1|0401",
                               "102|Beta Oy|" + longStreet.left(60) + "|0501",
                               "103|O'Neil & Co|Katu 1|",
                               "104|Delta Oy||",
                               "105|Zeta||",
                               "106|" + longName.left(60) + "||",
                               "900|Epsilon Oy||",
                           }));
    EXPECT_EQ(customerSummary(out),
              QStringLiteral("Lisättiin 5 kpl.\r\nTarkistettiin ja päivitettiin 2 kpl.\r\n"
                             "Tarkistettiin, ei muutoksia 0 kpl.\r\n"
                             "Asiakasnumero 101 on jo käytössä: Delta Oy sai numeron 104."));

    // Imported again, the same rows match what the first pass stored.
    const CustomerImportOutcome again = TallennaAsiakastiedot(db, grid);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 0);
    EXPECT_EQ(again.unchanged, 7);
    EXPECT_EQ(customers().size(), 7);
}

TEST_P(CustomerImport, EmptyTableStartsAfterAThousandAndNoRowsChangeNothing) {
    db.execute("DELETE FROM Laskut");
    db.execute("DELETE FROM Asiakk");
    kx::platform::ui::ScriptedPrompts prompts;
    const CustomerImportOutcome none = TallennaAsiakastiedot(db, {});
    EXPECT_TRUE(none.stored);
    EXPECT_EQ(customerSummary(none),
              QStringLiteral("Lisättiin 0 kpl.\r\nTarkistettiin ja päivitettiin 0 kpl.\r\n"
                             "Tarkistettiin, ei muutoksia 0 kpl."));
    TallennaAsiakastiedot(db, {customerRow("Uusi", "", "", "abc")});
    EXPECT_EQ(customers(), QStringList{"1001|Uusi||"});
}

// The import stored a business ID the customer form refuses ("1234567-9",
// a wrong check digit), for new and known customers alike. Such an ID is
// left out and the summary names it; a right one and another country's
// identifier are stored as given.
TEST_P(CustomerImport, ABusinessIdTheFormRefusesIsLeftOutAndTold) {
    const auto withId = [](const QString& name, const QString& id) {
        QStringList r = customerRow(name, "", "", "");
        r[8] = id;
        return r;
    };
    kx::platform::ui::ScriptedPrompts prompts;
    const CustomerImportOutcome out = TallennaAsiakastiedot(
        db, {withId("Väärä Oy", "1234567-9"), withId("Oikea Oy", "1572860-0"),
             withId("Svensk AB", "SE556677889901"), withId("Beta Oy", "7654321-0")});
    ASSERT_TRUE(out.stored);
    EXPECT_EQ(
        rows("SELECT Nimi, YTunnus FROM Asiakk WHERE Nimi IN ('Väärä Oy', 'Oikea Oy', "
             "'Svensk AB', 'Beta Oy') ORDER BY Nimi",
             {}),
        (QStringList{"Beta Oy|-", "Oikea Oy|1572860-0", "Svensk AB|SE556677889901", "Väärä Oy|"}));
    EXPECT_EQ(out.numberNotes,
              (QStringList{"Y-tunnus 1234567-9 ei ole kelvollinen Y-tunnus: Väärä Oy "
                           "tallennettiin ilman sitä.",
                           "Y-tunnus 7654321-0 ei ole kelvollinen Y-tunnus: Beta Oy "
                           "tallennettiin ilman sitä."}));
}

// The import stored a consumer's e-invoice address with wrong check digits
// ("FI21 1234 5600 0007 86") without a word, though the customer form
// refuses it, and told a bad business ID of the same file. Every address
// gets the form's check: a refused one is left out and the summary names it
// with the reason; a right IBAN, a right OVT identifier and an operator's
// address of another form are stored as given.
TEST_P(CustomerImport, AnEInvoiceAddressTheFormRefusesIsLeftOutAndTold) {
    const auto withAddress = [](const QString& name, const QString& address) {
        QStringList r = customerRow(name, "", "", "");
        r[9] = address;
        r[10] = "NDEAFIHH";
        return r;
    };
    kx::platform::ui::ScriptedPrompts prompts;
    const CustomerImportOutcome out = TallennaAsiakastiedot(
        db, {withAddress("Aalto Anna", "FI21 1234 5600 0007 86"),
             withAddress("Berg Bertta", "FI21 1234 5600 0007 85"),
             withAddress("Cedar Oy", "003715728601"), withAddress("Dahl Oy", "003715728600"),
             withAddress("Ek Ab", "E204503")});
    ASSERT_TRUE(out.stored);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(rows("SELECT Nimi, IBAN1, BIC1 FROM Asiakk WHERE Nimi IN ('Aalto Anna', "
                   "'Berg Bertta', 'Cedar Oy', 'Dahl Oy', 'Ek Ab') ORDER BY Nimi",
                   {}),
              (QStringList{"Aalto Anna||NDEAFIHH", "Berg Bertta|FI21 1234 5600 0007 85|NDEAFIHH",
                           "Cedar Oy||NDEAFIHH", "Dahl Oy|003715728600|NDEAFIHH",
                           "Ek Ab|E204503|NDEAFIHH"}));
    ASSERT_EQ(out.numberNotes.size(), 2);
    EXPECT_TRUE(out.numberNotes[0].startsWith(
        "Verkkolaskuosoite FI21 1234 5600 0007 86 ei kelpaa (Pankkitili FI2112345600000786 "
        "virheellinen"))
        << out.numberNotes[0].toStdString();
    EXPECT_TRUE(out.numberNotes[0].endsWith("): Aalto Anna tallennettiin ilman sitä."));
    EXPECT_TRUE(
        out.numberNotes[1].startsWith("Verkkolaskuosoite 003715728601 ei kelpaa (OVT-tunnus "
                                      "003715728601 on virheellinen"))
        << out.numberNotes[1].toStdString();
    EXPECT_TRUE(customerSummary(out).endsWith(out.numberNotes.join("\r\n")));
}

KX_BACKENDS(CustomerImport);

}  // namespace
