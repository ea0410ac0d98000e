#include "core/error_handler.h"
#include "core/context.h"
#include "core/translation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>

namespace core = kx::core;
namespace ui = kx::platform::ui;
using kx::platform::Error;

namespace {

const int kInfo = ui::style::Information;
const QString kUpdateHint =
    QString::fromUtf8("Päivitä tietokanta kohdasta 'Asetukset' / 'Tietokannan päivitys'");

class ErrorHandler : public ::testing::Test {
  protected:
    // No test may reach a real message box, which would wait for a person.
    ui::ScriptedPrompts noScreen_;
    void SetUp() override {
        core::resetContext();
        core::loadBuiltInTables(kx::test::dataPath(""));
        ui::setApplicationTitle("KX4700");
    }
    void TearDown() override { core::resetContext(); }
};

}  // namespace

TEST_F(ErrorHandler, FinnishMessagesTitlesAndButtonsByNumber) {
    struct Case {
        int number;
        const char* description;
        QString message;
        int buttons;
    };
    const QString missingFeature = QString::fromUtf8(
        "Virhetilanne 91: Ohjelmistossa tarvittavaa ominaisuutta ei löydy.\n\nVirhe voi johtua "
        "vanhentuneesta "
        "ohjelmakirjastosta tai ohjelmakoodissa olevasta virheestä.\n\nJos ohjelmiston päivitys ei "
        "korjaa "
        "tilannetta, niin ota yhteys ohjelmiston valmistajaan.");
    const Case cases[] = {
        {13, "Type mismatch", QString::fromUtf8("Virhetilanne 13: Virheellinen tietotyyppi."), 2},
        {53, "File not found",
         QString::fromUtf8("Virhetilanne 53: Tiedostoa tai kansiota ei löydy."), 2},
        {61, "Disk full",
         QString::fromUtf8("Virhetilanne 61: Levyaseman tai levykkeen tallennustila ei riitä."), 5},
        {71, "Disk not ready",
         QString::fromUtf8("Levykeasema ei ole valmiina.  Tarkista onko levyke levyasemassa."), 2},
        {76, "Path not found",
         QString::fromUtf8("Virhetilanne 76: Ohjelmassa määriteltyä polkua/kansiota ei löydy."), 0},
        {91, "Object variable not set", missingFeature, 0},
        {3018, "Field 'Nimi' not found in table 'Asiakas'.",
         QString::fromUtf8("Virhetilanne 3018: Tietokenttää  'Nimi' ei löydy tietokannasta!\n\n") +
             kUpdateHint,
         0},
        {3018, "Field not found",
         QString::fromUtf8("Virhetilanne 3018: Tietokenttää  ei löydy tietokannasta!\n\n") +
             kUpdateHint,
         0},
        {3051, "Cannot open database 'Laskut.mdb'.",
         QString::fromUtf8("Virhetilanne 3051: Tietokantaa  'Laskut.mdb' ei voi avata!"), 2},
        {3265, "Item 'X' not found in this collection.",
         QString::fromUtf8(
             "Virhetilanne 3265: Ohjelman käyttämää tietokenttää tai nimeä ei löydy!\n\n") +
             kUpdateHint,
         0},
        {524, "Object invalid",
         QString::fromUtf8("Virhetilanne 524: Object invalid\n\n") + kUpdateHint, 0},
        {3020, "Update without AddNew or Edit",
         QString::fromUtf8("Virhetilanne 3020: Update without AddNew or Edit\n\nIlmoita "
                           "ohjelmiston valmistajalle "
                           "virhetilanteen koodi ja tilanne, missä virhe tuli esille."),
         2},
        {3022, "Duplicate key",
         QString::fromUtf8(
             "Virhetilanne 3022: Tietoa ei voi tallentaa, koska avaintieto on jo käytössä."),
         2},
        {3061, "Too few parameters. Expected 1.",
         QString::fromUtf8("Virhetilanne: 3061 - Too few parameters. Expected 1.\n\n") +
             kUpdateHint,
         0},
        {3078, "No such table",
         QString::fromUtf8("Virhetilanne 3078: Taulua ei löydy.\n\n") + kUpdateHint, 0},
        {3167, "Record is deleted.", QString::fromUtf8("Virhetilanne: 3167: Tietue on poistettu."),
         2},
        {20515, "Unknown field.",
         QString::fromUtf8(
             "Virhetilanne 20515: Raportin laskentakaavassa tai rajauksessa on virhe.\n\nUnknown "
             "field."),
         2},
        {20520, "LASKVK1.RPT:57: unknown object kind 'feild'",
         QString::fromUtf8("Virhetilanne 20520: Raporttimäärittely on virheellinen.\n\nLASKVK1.RPT:57: "
                           "unknown object kind 'feild'"),
         2},
        {5, "Invalid procedure call", QString::fromUtf8("Virhetilanne 5: Invalid procedure call"),
         2},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompts script;  // unscripted: the default button
        core::KasitteleVirhe(c.number, QString::fromUtf8(c.description));
        ASSERT_EQ(script.shown().size(), 1u) << c.number;
        EXPECT_EQ(script.last().prompt, c.message) << c.number;
        EXPECT_EQ(script.last().style, c.buttons + kInfo) << c.number;
        EXPECT_EQ(script.last().title, "Virhetilanne") << c.number;
    }
}

TEST_F(ErrorHandler, AnswersFollowTheButtonSet) {
    struct Case {
        int number;
        int pressed;
        int returned;
    };
    const Case cases[] = {
        {61, ui::answer::Retry, 4},   {61, ui::answer::Cancel, 2},   {3022, ui::answer::Abort, 3},
        {3022, ui::answer::Retry, 4}, {3022, ui::answer::Ignore, 5}, {91, ui::answer::Ok, 3},
        {3356, ui::answer::Ok, 3},
    };
    for (bool english : {false, true}) {
        core::setEdition(english ? "UK" : "FI");
        for (const Case& c : cases) {
            ui::ScriptedPrompts script;
            script.answer(c.pressed);
            EXPECT_EQ(core::KasitteleVirhe(c.number, "x"), c.returned)
                << c.number << " english " << english;
        }
    }
}

TEST_F(ErrorHandler, ClosedObjectAnswersAbortWithoutAMessageInBothEditions) {
    for (const char* edition : {"FI", "UK"}) {
        core::setEdition(edition);
        ui::ScriptedPrompts script;
        EXPECT_EQ(core::KasitteleVirhe(3420, "Object invalid or no longer set."),
                  ui::answer::Abort);
        EXPECT_TRUE(script.shown().empty()) << edition;
    }
}

TEST_F(ErrorHandler, EnglishEditionShowsTheErrorsOwnDescription) {
    core::setEdition("UK");
    core::KayttoKieli = "ENG";
    ui::ScriptedPrompts script;
    core::KasitteleVirhe(3022, "The changes you requested were not successful.");
    // The message goes through the translated message box, which ends it with a blank.
    EXPECT_EQ(script.last().prompt, "Error 3022: The changes you requested were not successful. ");
    EXPECT_EQ(script.last().title, "Error");
    EXPECT_EQ(script.last().style, ui::style::AbortRetryIgnore + kInfo);

    core::KasitteleVirhe(20545, "Printing cancelled.");
    EXPECT_EQ(script.last().prompt, "Printing cancelled. ");

    core::KasitteleVirhe(61, "Disk full");
    EXPECT_EQ(script.last().style, ui::style::RetryCancel + kInfo);
    for (int okOnly : {76, 91, 524, 3018, 3061, 3078, 3163, 3265, 3343, 3356}) {
        core::KasitteleVirhe(okOnly, "x");
        EXPECT_EQ(script.last().style, ui::style::OkOnly + kInfo) << okOnly;
    }
    // The description is shown as the engine gave it, not its Finnish form.
    core::KasitteleVirhe(3018, "Field 'Nimi' not found.");
    EXPECT_EQ(script.last().prompt, "Error 3018: Field 'Nimi' not found. ");
}

TEST_F(ErrorHandler, DatabaseTextPicksTheQuotedName) {
    EXPECT_EQ(core::TietokantavirheTeksti(3018, "Item 'Nimi', not in list"),
              QString::fromUtf8("Tietokenttää  'Nimi' ei löydy tietokannasta!"));
    EXPECT_EQ(core::TietokantavirheTeksti(3051, "Could not open 'C:/a b.mdb'."),
              QString::fromUtf8("Tietokantaa  'C:/a b.mdb' ei voi avata!"));
    EXPECT_EQ(core::TietokantavirheTeksti(3051, "Could not open 'unterminated"),
              QString::fromUtf8("Tietokantaa  ei voi avata!"));
    EXPECT_EQ(core::TietokantavirheTeksti(3022, "Duplicate"), "Duplicate");
    core::setEdition("UK");
    EXPECT_EQ(core::TietokantavirheTeksti(3018, "Field 'Nimi' not found."),
              "Field 'Nimi' not found.");
}

TEST_F(ErrorHandler, PutsTheDefaultPointerBack) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    ui::ScriptedPrompts script;
    core::KasitteleVirhe(53, "File not found");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ErrorHandler, RetryRunsTheFailedStepAgainFromItsStart) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Retry);
    int starts = 0, finished = 0;
    const core::StepResult result = core::runStep([&] {
        ++starts;
        if (starts == 1) throw Error(61, "No space left on device");
        ++finished;
    });
    EXPECT_EQ(result, core::StepResult::Done);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(
        script.last().prompt,
        QString::fromUtf8("Virhetilanne 61: Levyaseman tai levykkeen tallennustila ei riitä."));
    EXPECT_EQ(script.last().title, "Virhetilanne");
    EXPECT_EQ(script.last().style, ui::style::RetryCancel + kInfo);
}

TEST_F(ErrorHandler, ContinueGoesOnWithTheNextWholeStep) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Ignore);
    std::vector<QString> done;
    const bool completed = core::runSteps({
        [&] { done.push_back("first"); },
        [&] {
            throw Error(3022, "Duplicate key");
            done.push_back("rest of second");  // never reached: continuing does not resume here
        },
        [&] { done.push_back("third"); },
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(done, (std::vector<QString>{"first", "third"}));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.last().prompt,
              QString::fromUtf8(
                  "Virhetilanne 3022: Tietoa ei voi tallentaa, koska avaintieto on jo käytössä."));
    EXPECT_EQ(script.last().title, "Virhetilanne");
    EXPECT_EQ(script.last().style, ui::style::AbortRetryIgnore + kInfo);
}

TEST_F(ErrorHandler, AbortLeavesTheProcedure) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Abort);
    std::vector<QString> done;
    const bool completed = core::runSteps({
        [&] { done.push_back("first"); },
        [&] { throw Error(53, "No such file"); },
        [&] { done.push_back("third"); },
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(done, std::vector<QString>{"first"});
    EXPECT_EQ(script.last().prompt,
              QString::fromUtf8("Virhetilanne 53: Tiedostoa tai kansiota ei löydy."));
    EXPECT_EQ(script.last().title, "Virhetilanne");
}

TEST_F(ErrorHandler, EnglishEditionStepsAskWithTheEnglishMessage) {
    core::setEdition("UK");
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Retry);
    script.answer(ui::answer::Cancel);
    int starts = 0;
    EXPECT_EQ(core::runStep([&] {
                  ++starts;
                  throw Error(61, "Disk full");
              }),
              core::StepResult::Abandoned);
    EXPECT_EQ(starts, 2);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.last().prompt, "Error 61: Disk full ");
    EXPECT_EQ(script.last().title, "Error");
}

TEST_F(ErrorHandler, OkOnlyErrorsAndForeignExceptionsLeave) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Ok);
    EXPECT_EQ(core::runStep([] { throw Error(76, "Path not found"); }),
              core::StepResult::Abandoned);
    script.answer(ui::answer::Ignore);
    EXPECT_EQ(core::runStep([] { throw std::runtime_error("out of range"); }),
              core::StepResult::Skipped);
    EXPECT_EQ(script.last().prompt, "Virhetilanne 5: out of range");
    EXPECT_EQ(core::runStep([] {}), core::StepResult::Done);
}

// ---- the writing form of the step runner ----------------------------------------

namespace {

class WritingStep : public ErrorHandler {
  protected:
    void SetUp() override {
        ErrorHandler::SetUp();
        db_ = kx::platform::db::Database::create(folder_.file("steps.mdb"));
        db_.execute("CREATE TABLE Rivit (Nro INTEGER PRIMARY KEY, Teksti TEXT)");
    }
    void TearDown() override {
        db_.close();
        ErrorHandler::TearDown();
    }
    QStringList rows() {
        QStringList texts;
        kx::platform::db::Recordset rs = db_.openRecordset("SELECT Teksti FROM Rivit ORDER BY Nro");
        for (; !rs.eof(); rs.moveNext()) texts << rs.value(0).toText();
        return texts;
    }
    kx::test::TempFolder folder_;
    kx::platform::db::Database db_;
};

}  // namespace

// Regression: the step runner opened no transaction, so a step that wrote
// two rows and failed between them left the first one written; "retry" then
// wrote it a second time and "continue" went on past half a write. The
// writing form rolls the failed attempt back before the handler asks.
TEST_F(WritingStep, RetryStartsFromTheStateBeforeTheStep) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Retry);
    int starts = 0;
    const core::StepResult result = core::runWritingStep([&] {
        ++starts;
        db_.execute("INSERT INTO Rivit (Teksti) VALUES ('eka')");
        if (starts == 1) throw Error(3022, "Duplicate key");
        db_.execute("INSERT INTO Rivit (Teksti) VALUES ('toka')");
    });
    EXPECT_EQ(result, core::StepResult::Done);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(rows(), (QStringList{"eka", "toka"}));
    EXPECT_FALSE(kx::platform::db::Workspace::inTransaction());
}

TEST_F(WritingStep, ContinueAndLeaveKeepNothingOfTheFailedStep) {
    struct Case {
        int answer;
        core::StepResult result;
    };
    const Case cases[] = {{ui::answer::Ignore, core::StepResult::Skipped},
                          {ui::answer::Abort, core::StepResult::Abandoned}};
    for (const Case& c : cases) {
        ui::ScriptedPrompts script;
        script.answer(c.answer);
        EXPECT_EQ(core::runWritingStep([&] {
                      db_.execute("INSERT INTO Rivit (Teksti) VALUES ('puolet')");
                      throw Error(3022, "Duplicate key");
                  }),
                  c.result);
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(rows(), QStringList()) << c.answer;
        EXPECT_FALSE(kx::platform::db::Workspace::inTransaction());
    }
    // A step that runs through is committed.
    EXPECT_EQ(
        core::runWritingStep([&] { db_.execute("INSERT INTO Rivit (Teksti) VALUES ('koko')"); }),
        core::StepResult::Done);
    EXPECT_EQ(rows(), QStringList{"koko"});
}

TEST_F(WritingStep, InsideACallersTransactionOnlyTheStepIsRolledBack) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Ignore);
    kx::platform::db::Transaction outer;
    db_.execute("INSERT INTO Rivit (Teksti) VALUES ('ennen')");
    EXPECT_EQ(core::runWritingStep([&] {
                  db_.execute("INSERT INTO Rivit (Teksti) VALUES ('kesken')");
                  throw Error(3022, "Duplicate key");
              }),
              core::StepResult::Skipped);
    EXPECT_EQ(kx::platform::db::Workspace::depth(), 1);
    EXPECT_EQ(
        core::runWritingStep([&] { db_.execute("INSERT INTO Rivit (Teksti) VALUES ('jalkeen')"); }),
        core::StepResult::Done);
    outer.commit();
    EXPECT_EQ(rows(), (QStringList{"ennen", "jalkeen"}));
}
