// Deleting a metered batch: exactly the marker's invoices, their rows and
// their readings' marks, the questions and reports, the refusal of a paid
// batch, and a failure part-way that leaves the batch whole.

#include "generation_fixture.h"

#include "invoicing/metered/batch_delete.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace kx::invoicing::metered;
namespace ui = kx::platform::ui;

namespace {

// Gives LaskujenPoisto a freshly built company with some extra invoices and then compares three
// tables as lists of text: the invoices, their rows and the billing marks on the readings. SetUp
// and TearDown surround each test, so no test depends on another, but the cases looped over inside
// one test share a database. Answers have to be queued in prompts before the call that will ask
// for them.
class BatchDelete : public kx::test::BackendTest {
  protected:
    // The base SetUp may mark the test skipped, and db then stays unopened, which is why TearDown
    // asks first. The company is built before the UPDATE at the end, so that meter 2 has readings
    // to mark; the marks then read 1|502, 2|502 and 3|501.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        target = dbs.makeEmpty("vesi.mdb");
        db = open(target);
        kx::test::buildVesilCompany(db);
        // A batch of two invoices that billed meter 2's readings, and invoices
        // whose marker is empty or missing.
        invoice(502, "Talvi 2026", 2);
        invoice(503, "Talvi 2026", 1);
        invoice(600, "", 1);
        db.execute("INSERT INTO Laskut (Laskunro) VALUES (601)");
        db.execute("UPDATE Lukemat SET Laskutettu = 502 WHERE MittariID = 2");
    }
    // A transaction still open after a failed test is rolled back before the database closes. The
    // depth belongs to Workspace and not to this fixture, so one left open could reach into the
    // next test.
    void TearDown() override {
        while (kx::platform::db::Workspace::depth() > 0) kx::platform::db::Workspace::rollback();
        if (db.isOpen()) db.close();
    }
    // Rows are numbered from 1, so invoice 502 with two rows shows up in rowOwners as 502|1 and
    // 502|2.
    void invoice(int nro, const QString& marker, int rows) {
        db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2) VALUES (?, ?)", {nro, marker});
        for (int r = 1; r <= rows; ++r)
            db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi) VALUES (?, ?)", {nro, r});
    }
    QStringList invoices() {
        return kx::test::rowsOf(db, "SELECT Laskunro FROM Laskut ORDER BY Laskunro", {0});
    }
    QStringList rowOwners() {
        return kx::test::rowsOf(db, "SELECT Lasku_nro, Rivi FROM Ajorivit ORDER BY Lasku_nro, Rivi",
                                {0, 1});
    }
    // Each entry is the reading and the invoice that billed it, joined as in 1|502. A mark of 0 is
    // what a deleted batch leaves behind.
    QStringList marks() {
        return kx::test::rowsOf(db, "SELECT LukemaID, Laskutettu FROM Lukemat ORDER BY LukemaID",
                                {0, 1});
    }

    QString target;
    kx::platform::db::Database db;
    ui::ScriptedPrompts prompts;
};

TEST_P(BatchDelete, RemovesExactlyTheBatchAndClearsItsReadings) {
    if (IsSkipped()) return;
    struct Case {
        QString marker;
        QString question;  // empty: none asked
        QString report;
        QStringList invoices, rows, marks;
        // Holds a number only when something was deleted; a marker that finds nothing must leave
        // it without a value, not at 0.
        std::optional<long> next;
    };
    const QString found =
        " sama merkintä kuin 'Laskujen muodostus' -ikkunalla kohdassa "
        "'Laskutus ajalta'.\n\nPoistetaanko?";
    // The cases run in order on one database, so each expectation includes the deletions before
    // it. The first removes 502 and 503 with 2 + 1 rows, the second 500 and the third 600, which
    // leaves 501 and 601. A case moved or inserted changes the lists of those after it. The last
    // marker differs from the first by its trailing space alone.
    const Case cases[] = {
        {"Talvi 2026",
         "Löytyi 2 laskua, joilla on" + found,
         "Laskuerän poisto valmis. Poistettiin 2 laskua ja 3 laskuriviä.",
         {"500", "501", "600", "601"},
         {"500|1", "501|1", "600|1"},
         {"1|0", "2|0", "3|501"},
         602},
        // The marker's quote is an ordinary letter; the reading billed by
        // another batch keeps its mark.
        {"Kevät '26",
         "Löytyi 1 lasku, jolla on" + found,
         "Laskuerän poisto valmis. Poistettiin 1 lasku ja 1 laskuriviä.",
         {"501", "600", "601"},
         {"501|1", "600|1"},
         {"1|0", "2|0", "3|501"},
         602},
        // An empty marker finds the invoices whose marker is the empty text,
        // never those without one.
        {"",
         "Löytyi 1 lasku, jolla on" + found,
         "Laskuerän poisto valmis. Poistettiin 1 lasku ja 1 laskuriviä.",
         {"501", "601"},
         {"501|1"},
         {"1|0", "2|0", "3|501"},
         602},
        {"Talvi 2026 ",
         {},
         "Poistettavia laskuja ei löydy.",
         {"501", "601"},
         {"501|1"},
         {"1|0", "2|0", "3|501"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker.toStdString());
        prompts.clear();
        prompts.answer(ui::answer::Yes);
        const kx::invoicing::DeletionOutcome out = LaskujenPoisto(db, c.marker);
        // A deletion shows the question and the report, a marker without invoices the report
        // alone. The ASSERT stops the test here, so that the indexing below can't run past the
        // list.
        ASSERT_EQ(prompts.shown().size(), c.question.isEmpty() ? 1u : 2u);
        if (!c.question.isEmpty()) {
            EXPECT_EQ(prompts.shown()[0].prompt, c.question);
            EXPECT_EQ(prompts.shown()[0].style,
                      ui::style::YesNo | ui::style::DefaultButton2 | ui::style::Information);
        }
        EXPECT_EQ(prompts.last().prompt, c.report);
        EXPECT_EQ(prompts.last().title, "Laskujen poisto");
        EXPECT_EQ(out.deleted, !c.question.isEmpty());
        // The greatest number left is 601 throughout the loop, so the next stays at 602 even
        // though 502 and 503 are free again.
        EXPECT_EQ(out.nextNumber, c.next);
        EXPECT_EQ(invoices(), c.invoices);
        EXPECT_EQ(rowOwners(), c.rows);
        EXPECT_EQ(marks(), c.marks);
    }
    // With no invoice left the next number is 1001 again.
    db.execute("DELETE FROM Laskut WHERE Laskunro <> 601");
    prompts.clear();
    // Invoice 601 had no marker and could not be found by one, so it gets X here; deleting it
    // empties the table.
    db.execute("UPDATE Laskut SET Viitteemme2 = 'X' WHERE Laskunro = 601");
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(LaskujenPoisto(db, "X").nextNumber, 1001);
}

TEST_P(BatchDelete, NoChangesNothing) {
    if (IsSkipped()) return;
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(LaskujenPoisto(db, "Talvi 2026").deleted);
    EXPECT_EQ(invoices(), (QStringList{"500", "501", "502", "503", "600", "601"}));
    // Two rows for 502 and one each for 500, 501, 503 and 600 make six; 601 has none.
    EXPECT_EQ(rowOwners().size(), 6);
    EXPECT_EQ(marks(), (QStringList{"1|502", "2|502", "3|501"}));
}

// Deleting a paid batch used to leave its payments behind, to be found later
// by the next invoices given the same numbers.
TEST_P(BatchDelete, APaidBatchIsRefusedWithItsInvoices) {
    if (IsSkipped()) return;
    struct Case {
        QList<int> paid;
        QString message;
    };
    const Case cases[] = {
        {{503},
         "Laskuerää ei voi poistaa, koska laskulle 503 on kirjattu maksuja. Poista maksut ensin."},
        {{502, 503},
         "Laskuerää ei voi poistaa, koska laskuille 502, 503 on kirjattu maksuja. Poista maksut "
         "ensin."},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // The cases share the database, and payments left from the case before would add their
        // invoices to the message.
        db.execute("DELETE FROM Maksut");
        for (int nro : c.paid) {
            db.execute("INSERT INTO Maksut (Lasku_nro, Maksut_mk) VALUES (?, 5)", {nro});
            // A second payment on the same invoice shows that the message names each invoice once,
            // however many payments it has.
            db.execute("INSERT INTO Maksut (Lasku_nro, Maksut_mk) VALUES (?, 1)", {nro});
        }
        prompts.answer(ui::answer::Yes);
        EXPECT_FALSE(LaskujenPoisto(db, "Talvi 2026").deleted);
        // One prompt in all: the refusal comes instead of the question, so the Yes queued above
        // has nothing to confirm. In the first case 502 has no payments, yet it stays too, because
        // the batch is refused as a whole.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_EQ(invoices().size(), 6);
        EXPECT_EQ(marks(), (QStringList{"1|502", "2|502", "3|501"}));
    }
}

KX_BACKENDS(BatchDelete);

// A failure at the last of the three changes rolls the first two back.
TEST(BatchDeleteFailure, AFailurePartWayLeavesTheBatchWhole) {
    kx::test::TestDatabases dbs(kx::test::Backend::SQLite);
    const QString path = dbs.makeEmpty("vesi.mdb");
    {
        kx::platform::db::Database db = dbs.open(path);
        kx::test::buildVesilCompany(db);
        db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2) VALUES (502, 'Talvi 2026')");
        db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi) VALUES (502, 1)");
        db.execute("UPDATE Lukemat SET Laskutettu = 502 WHERE MittariID = 2");
        // The connection is closed before the trigger is added from outside, and a new one is
        // opened afterwards for the deletion.
        db.close();
    }
    // RAISE(ABORT) undoes only the DELETE that fired the trigger and leaves the transaction open.
    // The row deletion and the cleared marks therefore come back only if LaskujenPoisto rolls back
    // itself.
    dbs.runOutside(path,
                   "CREATE TRIGGER esto BEFORE DELETE ON Laskut "
                   "BEGIN SELECT RAISE(ABORT, 'estetty'); END");
    kx::platform::db::Database db = dbs.open(path);
    ui::ScriptedPrompts prompts;
    // Answers are used in the order they are queued: Yes goes to the deletion question, Cancel to
    // the error prompt that follows.
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Cancel);  // the error
    EXPECT_FALSE(LaskujenPoisto(db, "Talvi 2026").deleted);
    EXPECT_EQ(prompts.last().prompt, "Laskujen poisto ei onnistunut.");
    EXPECT_EQ(kx::test::rowsOf(db, "SELECT Lasku_nro FROM Ajorivit WHERE Lasku_nro = 502", {0}),
              QStringList{"502"});
    EXPECT_EQ(
        kx::test::rowsOf(db, "SELECT LukemaID, Laskutettu FROM Lukemat ORDER BY LukemaID", {0, 1}),
        (QStringList{"1|502", "2|502", "3|501"}));
    db.close();
}

}  // namespace
