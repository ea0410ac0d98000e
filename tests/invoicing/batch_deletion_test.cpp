// Batch deletion: exactly the marker's invoices and rows, the questions, and
// the refusals that keep payments and sent invoices safe.

#include "contract_fixture.h"
#include "invoicing/contracts/contract_batch.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
namespace ui = kx::platform::ui;

namespace {

// Seven invoices cover the ways a marker can be close to another: the same text twice, a trailing
// space, a quote, the empty text and no marker at all. Tests call LaskujenPoisto with one marker
// and then look at the prompts, at the numbers left and, in the first test, at the count of rows.
// The database and the prompts come from ContractDb.
class BatchDeletion : public kx::test::ContractDb {
  protected:
    void SetUp() override {
        ContractDb::SetUp();
        if (IsSkipped()) return;
        invoice(1001, "Maaliskuu", 3);
        invoice(1002, "Maaliskuu", 1);
        invoice(1003, "Huhtikuu", 2);
        invoice(1004, "O'Brien", 0);
        invoice(1005, "", 1);
        invoice(1006, "Maaliskuu ", 1);
        db.execute("INSERT INTO Laskut (Laskunro) VALUES (1007)");  // no marker at all
    }
    // A count of 0 gives an invoice without rows, as for O'Brien, whose report must then say 0
    // rows while the invoice itself is still deleted.
    void invoice(int nro, const QString& marker, int rows) {
        db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2) VALUES (?, ?)", {nro, marker});
        for (int r = 1; r <= rows; ++r)
            db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi) VALUES (?, ?)", {nro, r});
    }
    // Sorted by number, so that the result can be compared with a plain list whatever order the
    // engine stores the invoices in.
    QList<qint64> left() {
        QList<qint64> out;
        auto rs = db.openRecordset("SELECT Laskunro FROM Laskut ORDER BY Laskunro",
                                   kx::platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toInt();
        return out;
    }
};

TEST_P(BatchDeletion, RemovesExactlyTheMarkersInvoicesAndRows) {
    if (IsSkipped()) return;
    struct Case {
        QString marker;
        QString question;  // empty: no question
        QString report;
        QList<qint64> left;
        qint64 rowsLeft;
    };
    // One database serves all the cases, so the lists shrink from case to case. The eight rows of
    // SetUp lose 3 + 1 with Maaliskuu and none with O'Brien, hence 4 in each case. Invoice 1006
    // survives the first case because its marker ends in a space.
    const Case cases[] = {
        {"Maaliskuu",
         "Löytyi 2 laskua, joilla on sama merkintä kuin 'Laskujen muodostus' -ikkunalla kohdassa "
         "'Laskutus ajalta'.\n\nPoistetaanko?",
         "Laskuerän poisto valmis. Poistettiin 2 laskua ja 4 laskuriviä.",
         {1003, 1004, 1005, 1006, 1007},
         4},
        {"O'Brien",
         "Löytyi 1 lasku, jolla on sama merkintä kuin 'Laskujen muodostus' -ikkunalla kohdassa "
         "'Laskutus ajalta'.\n\nPoistetaanko?",
         "Laskuerän poisto valmis. Poistettiin 1 lasku ja 0 laskuriviä.",
         {1003, 1005, 1006, 1007},
         4},
        {"Toukokuu", "", "Poistettavia laskuja ei löydy.", {1003, 1005, 1006, 1007}, 4},
        // A blank marker would have deleted every invoice whose marker is empty.
        {"  ", "", "Merkitse tieto kohtaan 'Laskutus ajalta'.", {1003, 1005, 1006, 1007}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker.toStdString());
        prompts.clear();
        prompts.answer(ui::answer::Yes);
        const DeletionOutcome out = LaskujenPoisto(db, c.marker);
        ASSERT_FALSE(prompts.shown().empty());
        if (!c.question.isEmpty()) {
            ASSERT_EQ(prompts.shown().size(), 2u);
            EXPECT_EQ(prompts.shown()[0].prompt, c.question);
            EXPECT_EQ(prompts.shown()[0].style,
                      ui::style::YesNo | ui::style::DefaultButton2 | ui::style::Information);
            EXPECT_TRUE(out.deleted);
            // Invoice 1007, which has no marker, is never deleted here and stays the greatest, so
            // the next number is 1007 + 1 after either deletion.
            EXPECT_EQ(out.nextNumber, 1008);
        } else {
            EXPECT_FALSE(out.deleted);
        }
        EXPECT_EQ(prompts.last().prompt, c.report);
        EXPECT_EQ(prompts.last().title, "Laskujen poisto");
        EXPECT_EQ(left(), c.left);
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit"), c.rowsLeft);
    }
}

TEST_P(BatchDeletion, NoKeepsEverything) {
    if (IsSkipped()) return;
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(LaskujenPoisto(db, "Maaliskuu").deleted);
    EXPECT_EQ(left().size(), 7);
}

// Payments left behind would belong to the next batch that reuses the numbers.
TEST_P(BatchDeletion, ABatchWithPaymentsIsRefused) {
    if (IsSkipped()) return;
    // Only 1002 is paid, but 1001 shares its marker and must stay as well.
    db.execute("INSERT INTO Maksut (Lasku_nro, Maksut_mk) VALUES (1002, 5)");
    const DeletionOutcome out = LaskujenPoisto(db, "Maaliskuu");
    EXPECT_FALSE(out.deleted);
    // No answer is queued, and none is needed: the refusal is the only prompt and comes before any
    // question. It tells how many invoices have payments, here 1, and not their numbers.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              "Laskuerää ei voi poistaa, koska erän 1 laskulle on kirjattu maksuja. Poista maksut "
              "ensin.");
    EXPECT_EQ(left().size(), 7);
}

TEST_P(BatchDeletion, SentInvoicesAskAgainWithNoAsDefault) {
    if (IsSkipped()) return;
    // A filled Lahetystapa is what counts as sent. One of the two invoices has it, so the second
    // question speaks of 1.
    db.execute("UPDATE Laskut SET Lahetystapa = 'VL 01.04.2026' WHERE Laskunro = 1001");
    prompts.answer(ui::answer::Yes);  // the first question; the second gets its default, No
    EXPECT_FALSE(LaskujenPoisto(db, "Maaliskuu").deleted);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().prompt,
              "Erän laskuista 1 on jo lähetetty.\n\nPoistetaanko myös lähetetyt laskut?");
    EXPECT_EQ(prompts.last().style,
              ui::style::YesNo | ui::style::DefaultButton2 | ui::style::Information);
    EXPECT_EQ(left().size(), 7);
    // The refused run changed nothing, so the same batch can be tried again, now with a Yes for
    // each question. Both invoices go, the sent one included: 7 - 2 = 5.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(LaskujenPoisto(db, "Maaliskuu").deleted);
    EXPECT_EQ(left().size(), 5);
}

KX_BACKENDS(BatchDeletion);

}  // namespace

namespace {

// Starts from ContractDb without the invoices of BatchDeletion, so the one inserted below is the
// only one to find.
class MarkerLetters : public kx::test::ContractDb {};

// The marker's length is compared in letters, not bytes, on both engines.
TEST_P(MarkerLetters, AMarkerWithFinnishLettersMatches) {
    if (IsSkipped()) return;
    // The marker has 13 characters but takes 17 bytes in UTF-8, as each ä needs two and the dash
    // three. A length counted in bytes on one side and in letters on the other would not match.
    db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2) VALUES (1001, 'Kesä–heinäkuu')");
    prompts.answer(ui::answer::Yes);
    const DeletionOutcome out = LaskujenPoisto(db, "Kesä–heinäkuu");
    EXPECT_TRUE(out.deleted);
    EXPECT_EQ(out.invoices, 1);
}

KX_BACKENDS(MarkerLetters);

}  // namespace
