// The dispatcher's frame: the error handler's answers act per step, a
// command run from inside a window that another command showed leaves the
// outer one intact, and the dispatcher is what the shell runs.

#include "core/database_checks.h"
#include "dispatch_fixture.h"
#include "platform/error.h"
#include "shell/command_dispatch.h"

using namespace kx;
namespace answer = kx::platform::ui::answer;

namespace {

class DispatcherFrame : public test::DispatchTest {
  protected:
    // The target fails the first time it is asked, in the way a database
    // routine fails.
    void failOnce(const QString& target, std::function<void()> before = {}) {
        onOpen[target] = [this, before](const dispatch::OpenRequest&) {
            if (failures++ == 0) {
                if (before) before();
                throw platform::Error(3051, QStringLiteral("Tiedostoa ei voi avata."));
            }
            return dispatch::OpenResult{};
        };
    }
    int failures = 0;
};

TEST_F(DispatcherFrame, RetryRunsTheFailedStepAgain) {
    record({"PaivitaPalkkakaudet", "PIlmoitusKatre"});
    failOnce("PaivitaPalkkakaudet");
    prompts().answer(answer::Retry);
    runText("Tulorekisteri", "FUNCTION=KATRE");
    EXPECT_EQ(opened, QStringList({"PaivitaPalkkakaudet Run", "PaivitaPalkkakaudet Run",
                                   "PIlmoitusKatre Modeless tab=0"}));
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().last().title, QStringLiteral("Virhetilanne"));
}

TEST_F(DispatcherFrame, IgnoreGoesOnWithTheNextStepOfTheCommand) {
    record({"PaivitaPalkkakaudet", "PIlmoitusKatre"});
    failOnce("PaivitaPalkkakaudet");
    prompts().answer(answer::Ignore);
    runText("Tulorekisteri", "FUNCTION=KATRE");
    EXPECT_EQ(opened, QStringList({"PaivitaPalkkakaudet Run", "PIlmoitusKatre Modeless tab=0"}));
}

TEST_F(DispatcherFrame, AbortEndsTheCommandInTheWorkingFolder) {
    record({"PaivitaPalkkakaudet", "PIlmoitusKatre", "RptRajaus"});
    const QString elsewhere = newFolderPath(QStringLiteral("muualla"));
    QDir().mkpath(elsewhere);
    failOnce("PaivitaPalkkakaudet", [elsewhere] { QDir::setCurrent(elsewhere); });
    prompts().answer(answer::Abort);
    runText("Tulorekisteri", "FUNCTION=KATRE");
    EXPECT_EQ(opened, QStringList({"PaivitaPalkkakaudet Run", "unload RptRajaus"}));
    EXPECT_EQ(QDir::currentPath() + u'/', folder);
}

// The pay types window of the payroll program runs the income-type upgrade
// after it closes; a relation button inside it that runs another command
// must not take that away, nor make the outer command run the inner one's
// steps.
TEST_F(DispatcherFrame, CommandFromAModalWindowLeavesTheOuterCallIntact) {
    core::OhjelmaKoodi = QStringLiteral("PALKA");
    useMenuText(
        QStringLiteral("[Palkanlaskenta]\r\nPerustiedot\r\nPalkkalajit\r\n"
                       "    Function=Edit\r\n    FormLayout=Palkkalajit.fld\r\n"
                       "Asiakkaat\r\n    Function=Edit\r\n    FormLayout=Asiakk.fld\r\n*"));
    record({"AvaaLomake", "PaivitaTulolajit"});
    QStringList definitions;
    onOpen["AvaaLomake"] = [&](const dispatch::OpenRequest& r) {
        definitions << dispatch::LomakeMaarittely;
        if (r.command.otsikko == u"Palkkalajit") click(QStringLiteral("Asiakkaat"));
        return dispatch::OpenResult{};
    };
    shell::CommandArguments outer;
    outer.otsikko = QStringLiteral("Palkkalajit");
    outer.modal = 1;
    outer.criterion = QStringLiteral("uusi");
    dispatch::SuoritaToiminto(outer);
    EXPECT_EQ(opened, QStringList({"AvaaLomake Modal modal=1 criterion=uusi", "AvaaLomake Modeless",
                                   "PaivitaTulolajit Run"}));
    EXPECT_EQ(definitions, QStringList({"Palkkalajit.fld", "Asiakk.fld"}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(DispatcherFrame, ShellRunsTheInstalledDispatcher) {
    dispatch::installDispatcher();
    useMenuText(
        QStringLiteral("[Laskutus]\r\nTyökalut\r\nTilastot\r\n"
                       "    FUNCTION=SHOWSTATISTICS\r\n*"));
    shell::SuoritaToiminto(QStringLiteral("Tilastot"));
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.contains(QStringLiteral("frmTilastot")));
}

TEST_F(DispatcherFrame, UnknownCaptionIsAnUndefinedAction) {
    runText("Mitä tahansa", QString());
    EXPECT_EQ(messages(), QStringList({"Toimintaa ei ole määritelty."}));
}

// The structure update is a hook of the core that its own subsystem
// installs; until then the command says that part is not built.
TEST_F(DispatcherFrame, UninstalledStructureUpdateIsNotBuilt) {
    core::setStructureUpdate({});  // the shell fixture stands one in
    core::TietokantaPolku = folder + QStringLiteral("Laskut001.mdb");
    runText("Tietokannan päivitys", "Function=DatabaseUpdate");
    EXPECT_EQ(messages(),
              QStringList({"Tietokannan päivitys\n\nTätä ohjelman osaa ei ole vielä "
                           "rakennettu: ikkuna tai toiminto PaivitaTietokanta puuttuu."}));

    prompts().clear();
    QStringList calls;
    core::setStructureUpdate([&](QString& file, const std::optional<QString>& option) {
        calls << file + u' ' + option.value_or(QString());
        return true;
    });
    runText("Tietokannan päivitys", "Function=DatabaseUpdate");
    EXPECT_EQ(calls, QStringList({folder + QStringLiteral("Laskut001.mdb show_msg")}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DispatcherFrame, EnglishEditionAnswersUndefinedAction) {
    core::setEdition(QStringLiteral("UK"));
    core::OhjelmaKoodi = QStringLiteral("INVOI");
    makeCompany(folder + QStringLiteral("Invoice001.mdb"), QStringLiteral("INVOI"),
                QStringLiteral("First Ltd"));
    core::TietokantaPolku = folder + QStringLiteral("Invoice001.mdb");
    runText("Nothing", QStringLiteral("Function=ImportData"));
    ASSERT_EQ(messages().size(), 1);
    // The translated message box joins its parts with blanks.
    EXPECT_EQ(messages().first().trimmed(), QStringLiteral("Undefined action."));
}

}  // namespace
