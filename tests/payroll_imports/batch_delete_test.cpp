// "Poista maksuerä": one batch of one payment date goes with its pay rows,
// in one transaction; wrong answers end silently and delete nothing.

#include "payroll/imports/batch_delete.h"
#include "imports_fixture.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;

namespace {

class BatchDelete : public kx::test::ImportCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        fill();
    }
    void fill() {
        // Batch 2 on 5.1.2025 with three pays, batch 1 on the same day with
        // one; every pay has one row.
        const struct {
            int id, batch;
            const char* reference;
        } pays[] = {{1, 2, ""}, {2, 2, "TR-1"}, {3, 2, ""}, {4, 1, "TR-2"}};
        for (const auto& p : pays) {
            run(u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, TRviite) VALUES (%1, 1, #2025-01-05#, "
                "%2, '%3')"_s.arg(p.id).arg(p.batch).arg(QString::fromLatin1(p.reference)));
            run(u"INSERT INTO Erittely (PalkkaId, PalkkalajiId, Mk) VALUES (%1, 1, 10)"_s.arg(p.id));
        }
    }
    int pays() { return count(u"SELECT COUNT(*) FROM Palkat"_s); }
    int rows() { return count(u"SELECT COUNT(*) FROM Erittely"_s); }
    const QDate today{2025, 1, 20};
};

}  // namespace

TEST_F(BatchDelete, DeletesTheBatchAndLeavesTheOther) {
    ui::ScriptedPrompts prompts;
    prompts.type(u"5.1.2025"_s);
    prompts.type(u"2"_s);
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Ok);
    EXPECT_TRUE(im::deleteImportBatch(db, today));
    EXPECT_EQ(pays(), 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(count(u"SELECT Kuukausi FROM Palkat"_s), 1);
    ASSERT_EQ(prompts.shown().size(), 4u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Ilmoita palkanmaksupäivä."_s);
    EXPECT_EQ(prompts.shown()[0].title, u"Palkanmaksuerän tietojen poisto"_s);
    const ui::ScriptedPrompts::Shown& question = prompts.shown()[2];
    EXPECT_TRUE(question.prompt.contains(u"Poistettavien palkkojen lukumäärä 3\r\n\r\n"_s));
    EXPECT_TRUE(question.prompt.contains(u"Tulorekisteriin ilmoitettuja palkkoja 1"_s));
    EXPECT_TRUE(question.prompt.endsWith(u"Jatketaanko?"_s));
    EXPECT_EQ(ui::defaultButtonOf(question.style), 2);  // No, since one pay was reported
    EXPECT_EQ(prompts.last().prompt, u"Palkanmaksuerä 5.1.2025 2 poistettu!"_s);
}

TEST_F(BatchDelete, ClosingTextAndTheDefaultsOfAnUnreportedBatch) {
    run("UPDATE Palkat SET TRviite = NULL");
    ui::ScriptedPrompts prompts;
    prompts.type(u"5.1.2025"_s);
    prompts.type(u" 1 "_s);
    EXPECT_TRUE(im::deleteImportBatch(db, today));  // unscripted answers take the default: Yes
    EXPECT_EQ(pays(), 3);
    EXPECT_FALSE(prompts.shown()[2].prompt.contains(u"Tulorekisteriin"_s));
    EXPECT_EQ(prompts.last().prompt, u"Palkanmaksuerä 5.1.2025 1 poistettu!"_s);
}

TEST_F(BatchDelete, WrongAnswersEndSilently) {
    struct Case {
        const char* name;
        std::optional<QString> date, batch;
        size_t shown;
    };
    const std::vector<Case> cases = {
        {"no such date", u"31.2.2024"_s, std::nullopt, 1},
        {"cancelled date", std::nullopt, std::nullopt, 1},
        {"batch 0", u"5.1.2025"_s, u"0"_s, 2},
        {"no number", u"5.1.2025"_s, u"kaksi"_s, 2},
        {"cancelled batch", u"5.1.2025"_s, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedPrompts prompts;
        prompts.type(c.date);
        prompts.type(c.batch);
        EXPECT_FALSE(im::deleteImportBatch(db, today));
        EXPECT_EQ(prompts.shown().size(), c.shown);
        EXPECT_EQ(prompts.shown()[0].prompt, u"Ilmoita palkanmaksupäivä."_s);
        EXPECT_EQ(pays(), 4);
    }
}

TEST_F(BatchDelete, NoPaysAndNoGiveTheirEnds) {
    ui::ScriptedPrompts prompts;
    prompts.type(u"6.1.2025"_s);
    prompts.type(u"1"_s);
    EXPECT_FALSE(im::deleteImportBatch(db, today));
    EXPECT_EQ(prompts.last().prompt,
              u"Poistettavia palkkatietoja ei löytynyt. Tarkista maksuerä ja palkanmaksupäivä."_s);
    prompts.type(u"5.1.2025"_s);
    prompts.type(u"2"_s);
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(im::deleteImportBatch(db, today));
    EXPECT_EQ(pays(), 4);
    EXPECT_EQ(rows(), 4);
}

// The questions proposed today's date and batch 1, so undoing the batch just
// imported meant typing both; an Enter on each now takes the batch of the pay
// made last, whatever its date and number.
TEST_F(BatchDelete, TheQuestionsProposeTheBatchMadeLast) {
    const struct {
        const char* name;
        const char* added;  // a later pay, or none
        const char* closing;
        int left;
    } cases[] = {
        {"the fixture's last pay", "", "Palkanmaksuerä 05.01.2025 1 poistettu!", 3},
        {"a later batch of another day",
         "INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi) VALUES (9, 1, #2025-11-28#, "
         "3)",
         "Palkanmaksuerä 28.11.2025 3 poistettu!", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM Erittely");
        run("DELETE FROM Palkat");
        fill();
        if (*c.added) run(QString::fromUtf8(c.added));
        ui::ScriptedPrompts prompts;  // nothing typed: each proposal taken as it stands
        prompts.answer(ui::answer::Yes);
        EXPECT_TRUE(im::deleteImportBatch(db, today));
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.closing));
        EXPECT_EQ(pays(), c.left);
    }
}
