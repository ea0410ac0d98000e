/*
 * Runs the shell's main window, menus, launcher, single-instance server and update check inside
 * the test process. Tests that need a running program create a company file in a temporary folder
 * and pass it through Startup; others use a bare window, or build menus from a short text on a
 * plain QMainWindow. Commands travel from a triggered menu item to the dispatcher in shellHooks(),
 * which a test replaces to see the arguments, and messages are read back from prompts(). Hooks,
 * edition, folders and the chosen row are state outside the window, so a test sets them before the
 * call that reads them. Modal menus need their handler registered before they open.
 */
#include "shell/MDIForm1.h"

#include "common/test_support.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "runtime/controls.h"
#include "shell/app_menu.h"
#include "shell/app_settings.h"
#include "shell/command_dispatch.h"
#include "shell/menu_builder.h"
#include "shell/row_menu.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/window_services.h"
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

using namespace kx::shell;
namespace core = kx::core;
namespace answer = kx::platform::ui::answer;
namespace style = kx::platform::ui::style;

namespace {

class MainWindowTest : public kx::test::ShellTest {
  protected:
    // The window goes first, while what the base fixture set up still stands. Left to the
    // unique_ptr, it would be destroyed with the fixture object, after the base's TearDown.
    void TearDown() override {
        window.reset();
        ShellTest::TearDown();
    }
    // The main window of a started invoicing program.
    void startInvoicing() {
        // The file name is appended without a separator, so this relies on workingFolder answering
        // a path that ends in a slash.
        const QString folder = workingFolder(QStringLiteral("MYYNTI"));
        makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                    QStringLiteral("Eka Oy"));
        // make_unique builds the new window before the assignment destroys the old one, so a test
        // that starts the program twice resets window in between to avoid having two alive.
        window = std::make_unique<MDIForm1>();
        Startup startup(window.get(), {}, folder);
        // A failed ASSERT leaves just this helper and the calling test goes on, which is one
        // reason the tests check an item for null before they trigger it.
        ASSERT_TRUE(startup.run());
    }
    // Finds an element of a named control array in the window. The answer is null when there is no
    // such element, and also when the element is a submenu, because a QMenu is not a QAction.
    QAction* item(const QString& name, int index) {
        return qobject_cast<QAction*>(kx::runtime::controlElement(window.get(), name, index));
    }

    std::unique_ptr<MDIForm1> window;
};

}  // namespace

TEST_F(MainWindowTest, MenuItemsKeepTheirLineAsTagAndHandTheirCommandOn) {
    startInvoicing();
    QAction* password = item(QStringLiteral("Menu2Line"), 0);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(kx::runtime::tagOf(password), QStringLiteral("Käyttäjänimen ja salasanan vaihto"));

    // Without the dispatcher every command is answered with its message.
    password->trigger();
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("Toimintaa ei ole määritelty."));
    EXPECT_EQ(prompts().last().style, style::Information);

    // From here on the hook takes the place of the message: each triggered item leaves its
    // arguments in got, overwriting those of the item before.
    CommandArguments got;
    shellHooks().dispatcher = [&](const CommandArguments& a) { got = a; };
    // The settings menu ends with its quit item, after the mail and logo
    // settings, the database maintenance items, the three items of the
    // server database, the backup, update, web service settings and
    // statistics and user rights items and the transfer to the web programs.
    QAction* close = item(QStringLiteral("Menu2Line"), 21);
    // Indexes count from 0 and a separator takes one as well, so a line added to or removed from
    // the settings menu above the quit item changes the 21.
    ASSERT_NE(close, nullptr);
    close->trigger();
    EXPECT_EQ(got.otsikko, QStringLiteral("Lopetus"));
    EXPECT_EQ(got.menuKey.value_or(QString()), QStringLiteral("Lopetus"));
    // The key handed over is enough to find the item's command lines in the menu text again; they
    // come back with their indentation.
    EXPECT_EQ(ValikonOhje(ValikkoTiedosto, *got.menuKey), QStringLiteral("    LOPETUS"));

    QAction* company = item(QStringLiteral("MnuYhtio"), 0);
    ASSERT_NE(company, nullptr);
    company->trigger();
    // The company items come from the files found at start-up, not from the menu text: the caption
    // is a running number and the name given in startInvoicing, and the key is the same text.
    EXPECT_EQ(got.otsikko, QStringLiteral("1. Eka Oy"));
    EXPECT_EQ(*got.menuKey, QStringLiteral("1. Eka Oy"));
}

TEST_F(MainWindowTest, TheEnglishEditionsMessageForAnUndefinedCommand) {
    core::setEdition(QStringLiteral("UK"));
    // No window is needed, since the answer comes from SuoritaToiminto itself. It follows the
    // edition in force at the call, so the edition is set first.
    SuoritaToiminto(QStringLiteral("Anything"));
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("The selected action is undefined."));
}

TEST_F(MainWindowTest, TheDatabaseCheckRestrictsTheMenusByTheirNames) {
    startInvoicing();
    // The list that the check works from names each item by array name and index. It begins with
    // Menu(1), the company menu, so this array counts from 1 while the line arrays count from 0.
    const QList<core::MainWindowLink::MenuItem> items = window->menuItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front().name, QStringLiteral("Menu"));
    EXPECT_EQ(items.front().index, 1);
    EXPECT_EQ(items.front().caption, QStringLiteral("Yhtiöt"));
    // The check reaches the window without being given it. When the database cannot be opened, the
    // commands are disabled, but the company choice and the help stay usable, so the user can
    // still change to another company.
    core::reportDatabaseCheck(core::dbcheck::CannotOpen);
    EXPECT_FALSE(item(QStringLiteral("Menu2Line"), 0)->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("MnuYhtio"), 0)->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("HelpMnu"), 0)->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("WMenu"), 0)->isEnabled());
}

TEST_F(MainWindowTest, SuljeTietoikkunatAsksBeforeClosingDataWindows) {
    window = std::make_unique<MDIForm1>();
    // With no data window open there is nothing to ask about, and the answer is true at once.
    EXPECT_TRUE(SuljeTietoikkunat());
    EXPECT_TRUE(prompts().shown().empty());

    auto* hidden = new QWidget;
    // Makes close() delete the widget, so that the QPointer turning null shows that it was closed.
    hidden->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> hiddenAlive(hidden);
    auto* data = new QWidget;
    data->setWindowTitle(QStringLiteral("Asiakkaat"));
    QMdiSubWindow* sub = window->addChildWindow(data);
    QPointer<QMdiSubWindow> subAlive(sub);
    // A child widget is visible in Qt only once its parents are shown; this sets the data window
    // apart from the hidden one, which is never shown.
    window->show();

    prompts().answer(answer::Cancel);
    EXPECT_FALSE(SuljeTietoikkunat());
    EXPECT_EQ(
        prompts().last().prompt,
        QStringLiteral(
            "Tämä toiminta sulkee ensin avoinna olevat tietojen ylläpitoikkunat!\n\nJatketaanko?"));
    EXPECT_EQ(prompts().last().style, style::OkCancel + style::Information);
    // Deferred deletions wait for an event loop, and none runs here, so they are carried out by
    // hand before the pointers are looked at. The hidden window is gone although the question was
    // answered with Cancel.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hiddenAlive.isNull());  // hidden windows go without asking
    EXPECT_FALSE(subAlive.isNull());

    prompts().answer(answer::Ok);
    EXPECT_TRUE(SuljeTietoikkunat());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subAlive.isNull());
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, NaytaAvoinLomakeBringsTheWindowOfThatCaptionForward) {
    window = std::make_unique<MDIForm1>();
    window->show();
    auto* first = new QWidget;
    first->setWindowTitle(QStringLiteral("Asiakkaat"));
    auto* second = new QWidget;
    second->setWindowTitle(QStringLiteral("Tuotteet"));
    QMdiSubWindow* sub1 = window->addChildWindow(first);
    window->addChildWindow(second);
    // The window added last is the active one. Checking this first makes sure that the change seen
    // below comes from the call.
    EXPECT_NE(window->mdiArea->activeSubWindow(), sub1);
    // The caption is compared without regard to case: "ASIAKKAAT" finds "Asiakkaat". A caption
    // that no open window has gives false.
    EXPECT_TRUE(NaytaAvoinLomake(QStringLiteral("ASIAKKAAT")));
    EXPECT_EQ(window->mdiArea->activeSubWindow(), sub1);
    EXPECT_FALSE(NaytaAvoinLomake(QStringLiteral("Laskut")));
}

TEST_F(MainWindowTest, PopUpRowMenusLoadAndUnloadTheirItems) {
    window = std::make_unique<MDIForm1>();
    RowMenu& rows = *window->MnuPopUp;
    // Element 0 is there from the beginning and serves as the base of the array; loaded items take
    // the indexes from 1 up.
    ASSERT_NE(rows.element(0), nullptr);
    EXPECT_EQ(rows.element(0)->text(), QStringLiteral("Rivi"));
    rows.load(1, QStringLiteral("Kopioi rivi"));
    // A lone "-" makes a separator, which takes an index like any other item. With element 0 the
    // three loads give four actions.
    rows.load(2, QStringLiteral("-"));
    rows.load(3, QStringLiteral("Poista rivi"), false);
    EXPECT_TRUE(rows.element(2)->isSeparator());
    EXPECT_FALSE(rows.element(3)->isEnabled());
    EXPECT_EQ(rows.menu()->actions().size(), 4);

    // Set to a value no row has, so that the 1 can only come from the triggered item.
    RivivalikonValinta = -1;
    rows.element(1)->trigger();
    EXPECT_EQ(RivivalikonValinta, 1);

    // Unloading takes the menu from four actions back to one and leaves element 0, so the next
    // load can start again at index 1.
    PoistaRivivalikko();
    EXPECT_EQ(rows.menu()->actions().size(), 1);
    EXPECT_NE(rows.element(0), nullptr);
    EXPECT_EQ(window->MnuSort->element(0)->text(), QStringLiteral("VALITSE LAJITTELUSARAKE"));
    window->MnuSort->load(1, QStringLiteral("Nimi"));
    PoistaLajitteluvalikko();
    EXPECT_EQ(window->MnuSort->element(1), nullptr);
}

// The socket was named after the kind alone: a start of the kind in another
// working folder activated the program running in the first and ended. The
// working folder is now part of the name, in whatever spelling it is given.
TEST_F(MainWindowTest, ASecondStartOfAKindInTheSameFolderBringsTheRunningOneForward) {
    kx::test::TempFolder folders;
    const QString first = folders.path() + QStringLiteral("MYYNTI");
    const QString second = folders.path() + QStringLiteral("MYYNTI2");
    QDir().mkpath(first);
    QDir().mkpath(second);
    // Nothing listens yet, so the attempt fails within its 200 ms and this start would go on as
    // the first one.
    EXPECT_FALSE(activateRunningInstance(QStringLiteral("LASKU"), first, 200));
    InstanceServer server;
    // Listens under the folder with a slash at its end, while the first request below gives it
    // without one; both must lead to the same server name.
    ASSERT_TRUE(server.listen(QStringLiteral("LASKU"), first + QStringLiteral("/")));
    int requests = 0;
    QObject::connect(&server, &InstanceServer::activationRequested, [&] { ++requests; });
    const auto activateFromAnotherStart = [&](const QString& kind, const QString& folder) {
        // -1 means that the other thread has not finished, 0 that no server answered and 1 that
        // one did. It is atomic because one thread writes it while the other polls it.
        std::atomic<int> answered{-1};
        // The request waits for its answer, and the server lives in this thread and needs its
        // events processed to give one. Made from this thread, the call would hold up the very
        // server it waits for.
        std::thread other(
            [&] { answered = activateRunningInstance(kind, folder, 3000) ? 1 : 0; });
        QElapsedTimer clock;
        clock.start();
        // Keeps the server's events moving until the answer is in. The 5 seconds exceed the
        // client's own 3, so a request that times out normally ends before this loop gives up.
        while (answered < 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The thread writes to a local variable and must end before that goes out of scope;
        // destroying a std::thread that was not joined would also terminate the program.
        other.join();
        return answered == 1;
    };
    EXPECT_TRUE(activateFromAnotherStart(QStringLiteral("LASKU"), first));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(activateFromAnotherStart(
        QStringLiteral("LASKU"), second + QStringLiteral("/../MYYNTI/")));
    EXPECT_EQ(requests, 2);
    // Another working folder of the kind, and another kind, run nowhere.
    EXPECT_FALSE(activateFromAnotherStart(QStringLiteral("LASKU"), second));
    EXPECT_FALSE(activateFromAnotherStart(QStringLiteral("PALKA"), first));
    EXPECT_EQ(requests, 2);
    EXPECT_NE(instanceServerName(QStringLiteral("LASKU"), first),
              instanceServerName(QStringLiteral("LASKU"), second));
}

TEST_F(MainWindowTest, TheLaunchersChoices) {
    EXPECT_TRUE(startsAsLauncher({}, QStringLiteral("/opt/KX4700/exe")));
    // The folder's own name decides, in either case and with or without a slash at its end, and a
    // blank argument counts as none. A file name given as argument starts a program instead.
    EXPECT_TRUE(startsAsLauncher({QString()}, QStringLiteral("/opt/KX4700/EXE/")));
    EXPECT_FALSE(
        startsAsLauncher({QStringLiteral("Laskut001.mdb")}, QStringLiteral("/opt/KX4700/exe")));
    EXPECT_FALSE(startsAsLauncher({}, QStringLiteral("/opt/KX4700/MYYNTI")));

    kx::test::TempFolder root;
    // The launcher looks at the folders beside exe. "exe" and "Muut" stand for no program and must
    // not turn up in the list, so five folders give three programs.
    for (const char* name : {"exe", "MYYNTI", "Kirjanpito", "Jäsenrekisteri", "Muut"})
        QDir().mkpath(root.path() + QString::fromUtf8(name));
    const QList<LauncherProgram> all =
        launcherPrograms(root.path() + QStringLiteral("exe"), false, {});
    QStringList kinds;
    for (const LauncherProgram& p : all) kinds << p.kindCode;
    EXPECT_EQ(kinds, QStringList({"JASEN", "KIRJA", "LASKU"}));
    EXPECT_EQ(all.back().folder, root.path() + QStringLiteral("MYYNTI/"));

    // With the second argument true, the groups limit the list: "myynti" matches the folder MYYNTI
    // despite its case, and "users" matches no program and adds nothing.
    const QList<LauncherProgram> mine =
        launcherPrograms(root.path() + QStringLiteral("exe"), true,
                         {QStringLiteral("users"), QStringLiteral("myynti")});
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.front().kindCode, QStringLiteral("LASKU"));

    // In remote-service mode a user of none of the programs' groups is stopped.
    core::EtaPalvelu = true;
    appMenu launcher;
    EXPECT_TRUE(core::EtaAsemaPolku.endsWith(QLatin1Char('/')));
    kx::test::TempFolder empty;
    QDir().mkpath(empty.path() + QStringLiteral("exe"));
    // This root holds nothing but exe, so no program is left to offer: fill shows the message and
    // answers false.
    EXPECT_FALSE(launcher.fill(empty.path() + QStringLiteral("exe")));
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Etäyhteyspalvelun tai käyttäjätietojen määrittely on virheellinen."));
}

TEST_F(MainWindowTest, TheLauncherShowsOneButtonPerProgram) {
    kx::test::TempFolder root;
    for (const char* name : {"exe", "MYYNTI", "PALKAT"})
        QDir().mkpath(root.path() + QString::fromUtf8(name));
    appMenu launcher;
    ASSERT_TRUE(launcher.fill(root.path() + QStringLiteral("exe")));
    // Three folders give two buttons, because exe is no program. The folder's name stands in
    // brackets after the program's.
    ASSERT_EQ(launcher.buttons().size(), 2);
    EXPECT_EQ(launcher.buttons().at(0)->text(), QStringLiteral("Myyntilaskutus (MYYNTI)"));
    EXPECT_EQ(launcher.buttons().at(1)->text(), QStringLiteral("Palkanlaskenta (PALKAT)"));
}

TEST_F(MainWindowTest, TheUpdateCheckIsDueWhenTheLastOneIsOverThirtyDaysOld) {
    // A fixed day keeps the limits exact. 31 January 2025 is day 45688: day 45657, 31 days back,
    // makes a check due, while day 45658, 30 days back, does not.
    const QDate today(2025, 1, 31);
    struct Case {
        const char* kind;
        QString stored;
        bool due;
    };
    // Nothing stored, or a text that is no date, counts as never checked and makes the check due.
    // VESIL is the exception: with nothing stored it is still not due.
    const Case cases[] = {
        {"LASKU", QString(), true},
        {"LASKU", QString::number(updateDayNumber(today.addDays(-31))), true},
        {"KIRJA", QString::number(updateDayNumber(today.addDays(-30))), false},
        {"PALKA", QString::number(updateDayNumber(today)), false},
        // The earlier build wrote an ISO date.
        {"OSTOT", QStringLiteral("2025-01-01"), false},
        {"OSTOT", QStringLiteral("2024-12-31"), true},
        {"LASKU", QStringLiteral("ei päivä"), true},
        {"VESIL", QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(updateCheckDue(QString::fromLatin1(c.kind), c.stored, today), c.due)
            << c.kind << " " << c.stored.toStdString();
    // 1 January 2025 is day 45658.
    EXPECT_EQ(updateDayNumber(QDate(2025, 1, 1)), 45658);
    EXPECT_EQ(storedUpdateDate(QStringLiteral("45658")), QDate(2025, 1, 1));
    // LASKU keeps its date in the section KX4700, the one the shut-down test below reads and
    // writes; VESIL has a section of its own.
    EXPECT_EQ(updateSettingsSection(QStringLiteral("LASKU")), QStringLiteral("KX4700"));
    EXPECT_EQ(updateSettingsSection(QStringLiteral("VESIL")), QStringLiteral("VESIL"));
}

// The shut-down used to store the day itself before the check ran, so a
// check that never reached the host still put off the next one; now only the
// check stores it, and the shut-down runs it until it has.
TEST_F(MainWindowTest, TheShutDownLeavesTheCheckedDayToTheCheck) {
    startInvoicing();
    int checks = 0;
    shellHooks().updateCheck = [&] { ++checks; };
    ASSERT_TRUE(window->close());
    EXPECT_EQ(checks, 1);
    // The hook above counts but stores nothing, like a check that did not reach the host. The
    // setting must still be empty, or the next shut-down would skip its check.
    EXPECT_TRUE(
        GetSetting(QStringLiteral("KX4700"), QStringLiteral("update_checked_date")).isEmpty());
    window.reset();
    startInvoicing();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(checks, 2);

    // A check that reached the host stored today: none at the next shut-down.
    shellHooks().updateCheck = [&] {
        ++checks;
        // Today's day number makes the last check 0 days old. The third shut-down still runs the
        // check, since the date is stored during it, and the fourth finds it and leaves the count
        // at 3.
        SaveSetting(QStringLiteral("KX4700"), QStringLiteral("update_checked_date"),
                    QString::number(updateDayNumber(QDate::currentDate())));
    };
    window.reset();
    startInvoicing();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(checks, 3);
    window.reset();
    startInvoicing();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(checks, 3);
}

TEST_F(MainWindowTest, AMissingManualIsTold) {
    startInvoicing();
    // A program folder without the shipped guides.
    const QString savedFolder = kx::core::SovellusKansio;
    // The program folder is a global that the help path starts from, so it is swapped for the one
    // call and put back before the results are looked at. The running kind gives the file name,
    // LASKU.pdf.
    kx::core::SovellusKansio = workingFolder(QStringLiteral("ILMAN_OHJEITA"));
    window->HelpMnu_Click(0);
    kx::core::SovellusKansio = savedFolder;
    EXPECT_TRUE(prompts().last().prompt.startsWith(QStringLiteral("Ohjetiedostoa ei löydy: ")));
    EXPECT_TRUE(prompts().last().prompt.endsWith(QStringLiteral("help/LASKU.pdf")));
}

TEST_F(MainWindowTest, TheSortMenuAnswersTheItemChosenOrMinusOne) {
    window = std::make_unique<MDIForm1>();
    window->show();
    window->MnuSort->load(1, QStringLiteral("Nimi"));
    window->MnuSort->load(2, QStringLiteral("Numero"));
    // SelectSortField returns when the menu has closed, so the handler that will press the key has
    // to be registered before the call.
    onWindow(QStringLiteral("MnuSort"), [](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        // Element 0 takes the first place in the menu, so the action at position 2 is the item
        // loaded as 2, "Numero".
        menu->setActiveAction(menu->actions().at(2));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    // Neither an item's index nor the -1 of a cancelled choice, so the 2 below shows that the call
    // wrote its answer.
    int result = -5;
    window->SelectSortField(result);
    EXPECT_EQ(result, 2);
    onWindow(QStringLiteral("MnuSort"), [](QWidget* w) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &escape);
    });
    // The variable still holds 2 from the first choice; Escape must overwrite it with -1, or the
    // caller would sort by the old column.
    window->SelectSortField(result);
    EXPECT_EQ(result, -1);
    expectAllWindowsHandled();
}

// A separator used to carry the text "-", which the menu style draws as a
// section title beside the line.
TEST_F(MainWindowTest, MenuSeparatorsCarryNoText) {
    // In the menu text the first line after the heading is the menu's caption, the following lines
    // are its items and "*" ends the menu. Here Asiakkaat becomes Menu1Line(0) and the separator
    // Menu1Line(1).
    const MenuModel model = parseMenuText(
        QStringLiteral("[Laskutus]\r\nPerustiedot\r\nAsiakkaat\r\n-\r\nLopetus\r\n*\r\n"),
        QStringLiteral("t.txt"));
    QMainWindow main;
    RakennaValikko(main.menuBar(), model, {});
    auto* separator =
        qobject_cast<QAction*>(kx::runtime::controlElement(&main, QStringLiteral("Menu1Line"), 1));
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_TRUE(separator->text().isEmpty());
}

// A message that names where a thing is kept finds the item in the kind's
// own menus: the reference definitions are under "Myynti" in the sales kinds
// and under "Vuokrat" in the rent kind.
TEST_F(MainWindowTest, TheMenuPathOfAnItemIsFoundInEachKindsMenus) {
    const struct {
        const char* kind;
        QString path;
    } cases[] = {{"LASKU", QStringLiteral("'Myynti'/'Viitetapahtumat'")},
                 {"SOPIM", QStringLiteral("'Myynti'/'Viitetapahtumat'")},
                 {"JASEN", QStringLiteral("'Myynti'/'Viitetapahtumat'")},
                 {"VESIL", QStringLiteral("'Myynti'/'Viitetapahtumat'")},
                 {"KAUKO", QStringLiteral("'Myynti'/'Viitetapahtumat'")},
                 {"VUOKR", QStringLiteral("'Vuokrat'/'Viitetapahtumat'")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString file = kx::test::dataPath(QStringLiteral("menus/") +
                                                QString::fromLatin1(c.kind) +
                                                QStringLiteral("/Menu1.txt"));
        QMainWindow main;
        // The items are built without a handler, since the path is worked out from the menus and
        // nothing is triggered.
        RakennaValikko(main.menuBar(), parseMenuText(kx::core::readTextFile(file), file), {});
        // The item is looked up by a command line written under it, not by its caption. The answer
        // is the menu's and the item's captions, each in quotes with a slash between; a command
        // that no item has gives an empty text.
        EXPECT_EQ(menuPathOf(main.menuBar(), QStringLiteral("FormLayout=viitetapahtumat.fld")),
                  c.path);
        EXPECT_EQ(menuPathOf(main.menuBar(), QStringLiteral("FormLayout=EIOLE.FLD")), QString());
    }
}

TEST_F(MainWindowTest, TheMenuBuilderShowsCaptionsAsWrittenAndNamesTheArrays) {
    // The indented line under "Tase & tulos" is that item's command. "Pieni" is indented just as
    // far but is an item of the submenu "Alikohdat", and its own command stands four spaces
    // deeper.
    const MenuModel model = parseMenuText(
        QStringLiteral("[Kirjanpito]\r\nRaportit\r\nTase & tulos\r\n    Function=Report\r\n"
                       "Alikohdat\r\n    Pieni\r\n        Function=Report\r\n*\r\n"),
        QStringLiteral("t.txt"));
    QMainWindow main;
    auto* fixed = main.menuBar()->addMenu(QStringLiteral("Ohje"));
    QString caption, tag, commands;
    QMenu* company = RakennaValikko(main.menuBar(), model, [&](const QAction* item) {
        const kx::shell::CommandArguments arguments = menuItemArguments(item);
        caption = arguments.otsikko;
        tag = arguments.menuKey.value_or(QString());
        commands = arguments.commandText.value_or(QStringLiteral("none"));
    });
    // The builder answers the company menu, and this text has none.
    EXPECT_EQ(company, nullptr);
    QList<QAction*> bar = main.menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar.back()->menu(), fixed);  // the text's menus stand before the fixed ones
    auto* report =
        qobject_cast<QAction*>(kx::runtime::controlElement(&main, QStringLiteral("Menu1Line"), 0));
    ASSERT_NE(report, nullptr);
    // Qt reads a single & in a caption as the mark of a shortcut key, so the builder doubles it
    // for display. The handler still receives the text with one &, which is what the key must
    // match.
    EXPECT_EQ(report->text(), QStringLiteral("Tase && tulos"));
    report->trigger();
    EXPECT_EQ(caption, QStringLiteral("Tase & tulos"));
    EXPECT_EQ(tag, QStringLiteral("Tase & tulos"));
    EXPECT_EQ(commands, QStringLiteral("    Function=Report"));
    auto* sub =
        qobject_cast<QMenu*>(kx::runtime::controlElement(&main, QStringLiteral("Menu1Line"), 1));
    // A line with items below it becomes a QMenu but keeps its place in the array: Menu1Line(1) is
    // the submenu, and its items form the array Menu1_2Line, counted from 0 again.
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(kx::runtime::tagOf(sub), QStringLiteral("Alikohdat"));
    auto* small = qobject_cast<QAction*>(
        kx::runtime::controlElement(&main, QStringLiteral("Menu1_2Line"), 0));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->property("commands").toString(), QStringLiteral("        Function=Report"));

    // A second build replaces the first one's menus and keeps the fixed ones.
    RakennaValikko(main.menuBar(), model, {});
    // The replaced menus may wait for deferred deletion; carrying it out first makes the count
    // final. Two remain: one from the text and the fixed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.menuBar()->actions().size(), 2);
    // Places on the bar count from 0 and the Menu array from 1, so 9 gives 10; the next place
    // would give 11, which is taken, and moves on to 12.
    EXPECT_EQ(topMenuIndex(9), 10);
    EXPECT_EQ(topMenuIndex(10), 12);  // Menu(11) is the fixed Edit menu
}

// Two items of one caption each run the lines written under them, and an
// item named like its menu runs its own lines, not the menu's none.
TEST_F(MainWindowTest, AChosenItemRunsTheLinesUnderThatVeryItem) {
    // The same caption occurs three times: as a menu, as that menu's item and as an item of the
    // second menu. A search by caption alone would stop at the first of them and could not tell
    // the items apart.
    const MenuModel model = parseMenuText(
        QStringLiteral("[Palkanlaskenta]\r\nPalkanlaskenta\r\nPalkanlaskenta\r\n"
                       "    Function=PaySlip\r\n*\r\nRaportit\r\nPalkanlaskenta\r\n"
                       "    Function=Report\r\n    ReportFile=P.rpt\r\n*\r\n"),
        QStringLiteral("t.txt"));
    QMainWindow main;
    QStringList chosen;
    RakennaValikko(main.menuBar(), model, [&](const QAction* item) {
        chosen << menuItemArguments(item).commandText.value_or(QString());
    });
    for (QAction* top : main.menuBar()->actions())
        for (QAction* item : top->menu()->actions()) item->trigger();
    // Several command lines arrive as one text, joined by line ends but with none after the last.
    EXPECT_EQ(chosen, QStringList({QStringLiteral("    Function=PaySlip"),
                                   QStringLiteral("    Function=Report\r\n    ReportFile=P.rpt")}));
}

// The status panel's hidden entry: the right button with Shift, Ctrl and Alt
// hands the repair command to the dispatcher; any other press does nothing.
TEST_F(MainWindowTest, StatusPanelsHiddenEntryRunsTheRepairCommand) {
    window = std::make_unique<MDIForm1>();
    QList<CommandArguments> received;
    shellHooks().dispatcher = [&](const CommandArguments& a) { received << a; };
    // Sends a press straight to the status panel. sendEvent returns after the event was handled,
    // so received can be checked right away.
    const auto press = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button,
                          modifiers);
        QApplication::sendEvent(window->StatusBar1, &event);
    };
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    press(Qt::LeftButton, all);
    // The right button without Alt is one key short; together with the left button pressed under
    // the three keys, it shows that both conditions count.
    press(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(received.isEmpty());
    press(Qt::RightButton, all);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().commandText, QStringLiteral("FUNCTION=DBREPAIR"));
}

// A child window once opened half off the work area (the area's own placement
// of a new window at its lower right) or too narrow for its grid's amount
// column. However its opener puts it in, every child window is fitted into
// the work area at its first showing, wide enough for its grid's columns
// where the area has the room.
TEST_F(MainWindowTest, EveryChildWindowOpensInsideTheWorkAreaWideEnoughForItsColumns) {
    startInvoicing();
    window->resize(1100, 800);
    window->show();
    // Lets the layout settle first, since the size of the work area is measured next and the cases
    // are built from it.
    QApplication::processEvents();
    const QSize room = window->mdiArea->viewport()->size();
    // The widest grid has 700 pixels of columns; a narrower work area might not have room for
    // them, and the test would then prove nothing.
    ASSERT_GT(room.width(), 900);

    struct Case {
        QPoint at;
        QSize size;
        int columns;  // total width of the grid's columns
    };
    // The first window would reach 350 pixels past the right edge and 300 past the bottom, the
    // second is 250 wide for 700 pixels of columns, and the third is larger than the work area
    // both ways.
    for (const Case c : {Case{{room.width() - 150, room.height() - 100}, {500, 400}, 300},
                         Case{{0, 0}, {250, 300}, 700},
                         Case{{40, 30}, {room.width() + 400, room.height() + 300}, 200}}) {
        SCOPED_TRACE(c.columns);
        auto* data = new QWidget;
        auto* grid = new QTableWidget(10, 4, data);
        for (int k = 0; k < 4; ++k) grid->setColumnWidth(k, c.columns / 4);
        auto* layout = new QVBoxLayout(data);
        layout->addWidget(grid);
        data->resize(c.size);
        QMdiSubWindow* sub = window->embedChildWindow(data);
        // Size and place are set before the first showing, as an opener would do it, so the
        // fitting at that showing has something to correct.
        sub->resize(c.size);
        sub->move(c.at);
        sub->show();
        // Layout work is posted as events that may post further ones, so several rounds run before
        // the window is measured.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QRect placed = sub->geometry();
        EXPECT_GE(placed.left(), 0);
        EXPECT_GE(placed.top(), 0);
        // QRect's right and bottom are the last pixel inside the rectangle, hence the 1 taken off
        // the size.
        EXPECT_LE(placed.right(), room.width() - 1);
        EXPECT_LE(placed.bottom(), room.height() - 1);
        // The viewport leaves out the row headers and a vertical scroll bar, and the header's
        // length is the sum of the column widths, so this holds when the columns fit without
        // scrolling sideways.
        EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length())
            << "the grid's columns are out of sight";
        sub->close();
        QApplication::processEvents();
    }
}
