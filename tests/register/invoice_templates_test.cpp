// Template invoices: saved per customer, replaced whole, fetched back.

#include "kind_company.h"

#include "register/actions/invoice_templates.h"

namespace kx::test {
namespace {

using platform::ui::answer::No;
using platform::ui::answer::Yes;

// Each test starts with a fresh copy of the LASKU database. Saving asks its question through the
// scripted prompts, so the answers must be queued before the call; the outcome is then read back
// with plain SQL rather than through the code under test.
class Templates : public KindCompany {
  protected:
    void SetUp() override { open(QStringLiteral("LASKU")); }

    // An invoice as the save receives it: each field has a number, a column, the text on screen
    // and a caption for messages. The number is not the place in the list: Viiv_korko is number 21
    // but sits at index 5. Included on purpose are dates, a 40-character text, a decimal comma and
    // an empty amount.
    reg::TemplateSave invoice(const QString& customer) {
        reg::TemplateSave s;
        s.tables = reg::salesTemplateTables();
        s.ownerText = customer;
        s.customerFieldFilled = true;
        s.fields = {
            {1, "Paivays", "17.12.2026", "Päiväys"},
            {2, "As_nro", customer, "Asiakasnumero"},
            {15, "Maksuehto", "14 pv netto", "Maksuehto"},
            {16, "Erapv", "31.12.2026", "Eräpäivä"},
            {19, "Viitteenne2", QString(40, u'x'), "Viitteenne"},
            {21, "Viiv_korko", "7,5", "Viivästyskorko"},
            {25, "Laskutusaihe", QString(60, u'y'), "Laskutusaihe"},
            {28, "Yht_mk", "", "Yhteensä"},
        };
        // The fifth column has no name, so its text "ohi" has nowhere to be stored. The middle row
        // is blank to show what becomes of empty lines.
        s.grid.columns = {"Rivi", "Tuotekoodi", "Nimike", "Maara", ""};
        s.grid.rows = {{"1", "P1", "Suunnittelu", "2", "ohi"}, {"", "", "", "", ""}, {"3", "P2", "Asennus", "1,5", ""}};
        return s;
    }
    // Gives one text per template with the values joined by bars. Joining with & turns a null into
    // nothing, so columns that may be null are spelled out as 'null'; otherwise null and empty
    // would look alike. The long text is reduced to its length.
    QStringList header(std::int64_t number) {
        return column(QStringLiteral("SELECT As_nro & '|' & Maksuehto & '|' & IIf(IsNull(Paivays), 'null', 'date') & '|' & "
                                     "IIf(IsNull(Erapv), 'null', 'date') & '|' & Viitteenne2 & '|' & Viiv_korko & '|' & "
                                     "Len(Laskutusaihe) & '|' & IIf(IsNull(Yht_mk), 'null', Yht_mk) FROM LASKUT_MALLI "
                                     "WHERE Laskunro = %1").arg(number));
    }
    // Sorting is by product code, not by row number, so a row without a code comes first.
    QStringList rows(std::int64_t number) {
        return column(QStringLiteral("SELECT Rivi & ':' & Tuotekoodi & ':' & Nimike & ':' & Format(Maara, '0.0') FROM AJORIVIT_MALLI "
                                     "WHERE Lasku_nro = %1 ORDER BY Tuotekoodi").arg(number));
    }
};

TEST_F(Templates, FirstTemplateIsNumber1001WithDatesNullAndTextsCut) {
    prompts.answer(Yes);
    const reg::TemplateSaveResult r = reg::TallennaVakiolasku(db, invoice("1001"));
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.number, 1001);
    EXPECT_EQ(prompts.last().prompt, QStringLiteral("Tallennetaanko laskun tiedot asiakkaan vakiolaskuksi?"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Laskun tallennus vakiolaskuksi"));
    // Texts are cut to the invoice column's size (Viitteenne2 holds 28).
    EXPECT_EQ(header(1001), QStringList{"1001|14 pv netto|null|null|" + QString(28, u'x') + "|7.5|60|null"});
    // The blank middle row is kept with only its link column.
    EXPECT_EQ(rows(1001), (QStringList{":::", "1:P1:Suunnittelu:2.0", "3:P2:Asennus:1.5"}));
}

TEST_F(Templates, NumbersFollowTheLargestAndAReplacedTemplateKeepsItsNumber) {
    run("INSERT INTO LASKUT_MALLI (Laskunro, As_nro) VALUES (1004, 1002)");
    run("INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Nimike) VALUES (1004, 1, 'vanha')");
    prompts.answer(Yes);
    // Template 1004 belongs to customer 1002, so customer 1001 gets a new one. Its number is the
    // largest plus one, 1005; the free numbers below 1004 are not used.
    EXPECT_EQ(reg::TallennaVakiolasku(db, invoice("1001")).number, 1005);

    // Starting the script afresh makes the next answer and last() belong to the second save.
    prompts.clear();
    prompts.answer(Yes);
    reg::TemplateSave again = invoice("1002");
    again.grid.rows = {{"1", "P9", "Uusi", "4", ""}};
    // Customer 1002 already has a template, so a different question is asked and number 1004 is
    // kept. Its old row "vanha" is gone afterwards, and the count stays at two: this one and 1005.
    const reg::TemplateSaveResult r = reg::TallennaVakiolasku(db, again);
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.number, 1004);
    EXPECT_EQ(prompts.last().prompt,
              QStringLiteral("Asiakkaalle on jo tallennettu vakiolasku.\n\nKorvataanko vakiolaskun tiedot?"));
    EXPECT_EQ(rows(1004), QStringList{"1:P9:Uusi:4.0"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM LASKUT_MALLI"), QStringList{"2"});
}

TEST_F(Templates, NoToTheQuestionChangesNothing) {
    prompts.answer(No);
    EXPECT_FALSE(reg::TallennaVakiolasku(db, invoice("1001")).saved);
    EXPECT_EQ(column("SELECT COUNT(*) FROM LASKUT_MALLI"), QStringList{"0"});
}

// The header and rows used to be written step by step, so a failing row
// left a template with its new header and part of its rows.
TEST_F(Templates, AFailureAmongTheRowsLeavesTheOldTemplateWhole) {
    run("INSERT INTO LASKUT_MALLI (Laskunro, As_nro, Maksuehto) VALUES (1001, 1001, '7 pv')");
    run("INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Nimike) VALUES (1001, 1, 'vanha')");
    reg::TemplateSave s = invoice("1001");
    // The first row is valid and "abc" is no number for Maara, so the failure comes after writing
    // has begun. Header and rows must be undone together for the old values to survive.
    s.grid.rows = {{"1", "P1", "ok", "1", ""}, {"2", "P2", "huono", "abc", ""}};
    prompts.answer(Yes);
    // Answers are used in the order queued: Yes goes to the question about replacing, this one to
    // the error message.
    prompts.answer(platform::ui::answer::Cancel);  // the error handler: leave
    EXPECT_FALSE(reg::TallennaVakiolasku(db, s).saved);
    EXPECT_EQ(column("SELECT Maksuehto FROM LASKUT_MALLI"), QStringList{"7 pv"});
    EXPECT_EQ(column("SELECT Nimike FROM AJORIVIT_MALLI"), QStringList{"vanha"});
}

TEST_F(Templates, ANumberFieldWithLettersStopsBeforeAnythingIsWritten) {
    reg::TemplateSave s = invoice("1001");
    s.fields[5].text = "abc";
    prompts.answer(Yes);
    const reg::TemplateSaveResult r = reg::TallennaVakiolasku(db, s);
    EXPECT_FALSE(r.saved);
    // The result carries the field's own number, 21, not its index 5, and the message names the
    // field by its caption.
    EXPECT_EQ(r.refusedField, 21);
    EXPECT_EQ(prompts.last().prompt, QStringLiteral("Numerotieto 'Viivästyskorko' on virheellinen."));
    EXPECT_EQ(column("SELECT COUNT(*) FROM LASKUT_MALLI"), QStringList{"0"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM AJORIVIT_MALLI"), QStringList{"0"});
}

TEST_F(Templates, FetchGivesHeaderAndRowsInRowOrder) {
    run("INSERT INTO LASKUT_MALLI (Laskunro, As_nro, Maksuehto, Viiv_korko) VALUES (1001, 1002, '14 pv', 7.5)");
    // The rows go in out of order, and one belongs to template 1002, so the fetch has to both sort
    // by Rivi and filter by number.
    run("INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Nimike) VALUES (1001, 2, 'toinen')");
    run("INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Nimike) VALUES (1001, 1, 'eka')");
    run("INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Nimike) VALUES (1002, 1, 'muu')");
    const std::optional<reg::TemplateRecord> t = reg::HaeVakiolasku(db, reg::salesTemplateTables(), 1001);
    ASSERT_TRUE(t);
    EXPECT_EQ(reg::templateValueText(t->header.value("MAKSUEHTO")), QStringLiteral("14 pv"));
    // Header values are found by column names in capitals, whatever case the table uses. The
    // number 7.5 comes back with a decimal comma as on screen, and a null date as an empty text.
    EXPECT_EQ(reg::templateValueText(t->header.value("VIIV_KORKO")), QStringLiteral("7,5"));
    EXPECT_EQ(reg::templateValueText(t->header.value("PAIVAYS")), QString());
    ASSERT_EQ(t->rows.size(), 2);
    EXPECT_EQ(t->rows[0].value("NIMIKE").toText(), QStringLiteral("eka"));
    EXPECT_EQ(t->rows[1].value("NIMIKE").toText(), QStringLiteral("toinen"));
    EXPECT_FALSE(reg::HaeVakiolasku(db, reg::salesTemplateTables(), 1009));
}

// A template used to keep the bank reference, barcode and payments of the
// invoice it was saved from, so every invoice filled from it carried the
// first one's reference (10126 on 1012 and 1013 alike) and a payment for
// the new one could be booked to the old. A template keeps none of them,
// nor the purchase invoice's own number, reference, voucher and file.
TEST_F(Templates, ATemplateKeepsNoInvoicesOwnNumberReferenceOrPayments) {
    reg::TemplateSave s = invoice("1001");
    s.fields << reg::TemplateField{20, "Pankkiviite", "10126", "Viitenumero"}
             << reg::TemplateField{26, "Viivakoodi", "412345600000785000083000000000000010126261231",
                                   "Viivakoodi"}
             << reg::TemplateField{29, "Maksut_mk", "830,00", "Maksettu"}
             << reg::TemplateField{30, "Maksamatta", "0,00", "Maksamatta"};
    // A template kept before holds a reference: replacing it clears it.
    run("INSERT INTO LASKUT_MALLI (Laskunro, As_nro, Pankkiviite, Maksut_mk) VALUES (1001, 1001, "
        "'10113', 10)");
    prompts.answer(Yes);
    ASSERT_TRUE(reg::TallennaVakiolasku(db, s).saved);
    EXPECT_EQ(column("SELECT IIf(IsNull(Pankkiviite), 'null', Pankkiviite) & '|' & "
                     "IIf(IsNull(Viivakoodi), 'null', Viivakoodi) & '|' & "
                     "IIf(IsNull(Maksut_mk), 'null', Maksut_mk) & '|' & "
                     "IIf(IsNull(Maksamatta), 'null', Maksamatta) & '|' & Maksuehto "
                     "FROM LASKUT_MALLI"),
              QStringList{"null|null|null|null|14 pv netto"});

    // The values are put straight into the table, past the save, to show that the fetch drops
    // these columns too. Their keys are missing from the header altogether, not present with a
    // blank value.
    run("UPDATE LASKUT_MALLI SET Pankkiviite = '10126', Maksut_mk = 830");
    const std::optional<reg::TemplateRecord> t =
        reg::HaeVakiolasku(db, reg::salesTemplateTables(), 1001);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->header.contains("PANKKIVIITE"));
    EXPECT_FALSE(t->header.contains("MAKSUT_MK"));
    EXPECT_EQ(reg::templateValueText(t->header.value("MAKSUEHTO")), QStringLiteral("14 pv netto"));

    const reg::TemplateTables purchase = reg::purchaseTemplateTables();
    for (const char* own : {"LASKUNRO", "VIITENRO", "MAKSUT_MK", "MAKSAMATTA", "TOSITE"})
        EXPECT_TRUE(purchase.ownColumn(QString::fromLatin1(own))) << own;
    EXPECT_FALSE(purchase.ownColumn("PANKKITILI"));
}

TEST_F(Templates, FetchAsksBeforeOverwritingAFilledInvoice) {
    // Empty texts and "0" count as unfilled, so the fetch may go ahead without a question. One
    // real value, such as "1002", is enough to make it ask, and No then refuses.
    EXPECT_TRUE(reg::vakiolaskuSaaKorvata({"", "0", ""}));
    EXPECT_TRUE(prompts.shown().empty());
    prompts.answer(No);
    EXPECT_FALSE(reg::vakiolaskuSaaKorvata({"", "1002", "x"}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, QStringLiteral("Laskulle on jo tallennettu tietoja.\n\nJatketaanko?"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Laskun haku vakiolaskusta"));
}

}  // namespace
}  // namespace kx::test
