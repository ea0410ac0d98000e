#include "shell/startup.h"
#include "core/company.h"

#include "core/files.h"
#include "core/ini_settings.h"
#include "common/https_test_server.h"
#include "runtime/http_client.h"
#include "runtime/service_settings.h"
#include "runtime/controls.h"
#include "runtime/frm_odbc_login.h"
#include "shell/MDIForm1.h"
#include "shell/app_settings.h"
#include "shell/frm_login.h"
#include "shell/local_login.h"
#include "shell/menu_builder.h"
#include "shell/network_path.h"
#include "shell/single_instance.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell_fixture.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

using namespace kx::shell;
namespace core = kx::core;
namespace answer = kx::platform::ui::answer;

namespace {

class StartupTest : public kx::test::ShellTest {
  protected:
    void TearDown() override {
        window.reset();
        setNetworkFileSystemTest({});
        ShellTest::TearDown();
    }

    bool start(const QStringList& arguments, const QString& startFolder = {}) {
        window = std::make_unique<MDIForm1>();
        startup = std::make_unique<Startup>(window.get(), arguments, startFolder);
        return startup->run();
    }

    QStringList menuTitles() const {
        QStringList titles;
        for (QAction* a : window->menuBar()->actions()) titles << a->text();
        return titles;
    }
    QMenu* menuTitled(const QString& title) const {
        for (QAction* a : window->menuBar()->actions())
            if (a->text() == title) return a->menu();
        return nullptr;
    }
    static QStringList itemTexts(const QMenu* menu) {
        QStringList texts;
        if (menu)
            for (QAction* a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    bool anyPromptContains(const QString& text) {
        for (const auto& shown : prompts().shown())
            if (shown.prompt.contains(text)) return true;
        return false;
    }
    // The settings the program keeps for the invoicing kind.
    static void saveInvoicingSetting(const QString& key, const QString& value) {
        const QString kind = core::OhjelmaKoodi;
        core::OhjelmaKoodi = QStringLiteral("LASKU");
        SaveSetting(QStringLiteral("Laskut4700"), key, value);
        core::OhjelmaKoodi = kind;
    }

    std::unique_ptr<MDIForm1> window;
    std::unique_ptr<Startup> startup;
};

}  // namespace

TEST_F(StartupTest, ANewSalesFolderGetsItsStarterDatabaseAndTheInvoicingHeading) {
    const QString folder = newFolderPath(QStringLiteral("MYYNTI_uusi"));
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(start({QStringLiteral("-USERPATH"), folder}));

    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Laskut001.mdb")).isFile());
    EXPECT_EQ(core::TyoKansio, folder);
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), folder);
    EXPECT_EQ(core::OhjelmaKoodi, QStringLiteral("LASKU"));
    EXPECT_EQ(core::KieliKoodi, QStringLiteral("FI"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Laskutus"));
    EXPECT_EQ(window->tag(), QStringLiteral("Laskut4700"));
    EXPECT_TRUE(ValikkoTiedosto.endsWith(QStringLiteral("data/menus/LASKU/Menu1.txt")));
    EXPECT_EQ(menuTitles(), QStringList({QStringLiteral("Yhtiöt"), QStringLiteral("Asetukset"),
                                         QStringLiteral("Perustiedot"), QStringLiteral("Myynti"),
                                         QStringLiteral("Lähetys"), QStringLiteral("Raportit"), QStringLiteral("&Muokkaa"), QStringLiteral("&Ikkunat"),
                                         QStringLiteral("&Ohje")}));
    // The starter database has its company record, so the menu shows its name.
    EXPECT_EQ(itemTexts(window->companyMenu), QStringList{QStringLiteral("1. Yhtiö 001")});
    EXPECT_EQ(window->companyFiles(), QStringList{QStringLiteral("Laskut001.mdb")});
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut001.mdb"));
    // The starter company has its record: a name to show, and the kind's
    // defaults its batches need.
    EXPECT_EQ(core::NykyinenYhtio, QStringLiteral("Yhtiö 001"));
    EXPECT_EQ(core::HaeAlvLaskenta(), QStringLiteral("1"));
    EXPECT_EQ(window->StatusBar1->text(),
              QStringLiteral("Yhtiö 001 [") + core::TietokantaPolku + QStringLiteral("] "));
    EXPECT_EQ(core::IkkunaTiedosto,
              folder + QStringLiteral("kx4700_") + WindowsKayttaja + QStringLiteral(".wnd"));
    EXPECT_EQ(core::IniTiedosto, folder + QStringLiteral("kx4700.ini"));
    EXPECT_FALSE(window->lblVersio->text().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
}

TEST_F(StartupTest, AnExistingFolderKeepsItsDatabasesAndOpensTheSavedOne) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    saveInvoicingSetting(QStringLiteral("Tietokanta"), folder + QStringLiteral("Laskut002.mdb"));

    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut002.mdb"));
    EXPECT_EQ(core::NykyinenYhtio, QStringLiteral("Toka Oy"));
    EXPECT_EQ(window->StatusBar1->text(),
              QStringLiteral("Toka Oy [") + folder + QStringLiteral("Laskut002.mdb] "));
    EXPECT_EQ(itemTexts(window->companyMenu),
              QStringList({QStringLiteral("1. Eka Oy"), QStringLiteral("2. Toka Oy")}));
    EXPECT_EQ(ValikkoRiveja, 2);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Laskut003.mdb")));
}

// Regression: the hidden copies that interrupted compactions leave beside
// the databases stayed for good. The start-up now removes those no process
// holds, and nothing else.
TEST_F(StartupTest, TheStartUpRemovesWhatInterruptedCompactionsLeft) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    for (const char* name : {".Laskut001.mdb.compact-3k9.tmp",
                             ".Laskut001.mdb.compact-3k9.tmp-journal", "muistio.tmp"})
        kx::test::writeFileBytes(folder + QString::fromLatin1(name), "x");
    ASSERT_TRUE(start({}, folder));
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("Laskut001.mdb"), QStringLiteral("muistio.tmp")}));
}

// A kill while the window positions were saved left their temporary file
// in the working folder for good when the company was on a server: only a
// start on a company file cleaned up. Every start removes what it left.
TEST_F(StartupTest, EveryKindOfStartRemovesWhatAKilledSaveLeft) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    saveInvoicingSetting(QStringLiteral("Database Server"), QStringLiteral("MySQL (ODBC)"));
    const QString left = folder + QStringLiteral(".kx4700.wnd.kxsave-3k9q.tmp");
    kx::test::writeFileBytes(left, "[Kirjaus]");
    shellHooks().serverLogin = [](int) { return false; };
    EXPECT_FALSE(start({}, folder));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Laskut001.mdb")));
}

TEST_F(StartupTest, AMissingSavedDatabaseFallsBackToTheFirstThatIsNoCopy) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("A_kopio.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Kopio"));
    makeCompany(folder + QStringLiteral("Backup copy.MDB"), QStringLiteral("LASKU"),
                QStringLiteral("Copy"));
    makeCompany(folder + QStringLiteral("Laskut003.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Kolmas Oy"));
    makeCompany(folder + QStringLiteral("laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    saveInvoicingSetting(QStringLiteral("Tietokanta"), folder + QStringLiteral("Laskut009.mdb"));

    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("laskut002.mdb"));
    EXPECT_EQ(itemTexts(window->companyMenu),
              QStringList({QStringLiteral("1. Toka Oy"), QStringLiteral("2. Kolmas Oy")}));
}

// Regression: the remembered database is a path of the user's own settings,
// so a start in a new working folder opened the company of the folder used
// before. A database of another folder is now passed over; the folder's own
// first company opens, and one of its own is still remembered.
TEST_F(StartupTest, ADatabaseRememberedInAnotherWorkingFolderIsPassedOver) {
    const QString before = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(before + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Vanha Oy"));
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Uusi Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toinen Oy"));
    saveInvoicingSetting(QStringLiteral("Tietokanta"), before + QStringLiteral("Laskut002.mdb"));
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut001.mdb"));
    EXPECT_EQ(core::NykyinenYhtio, QStringLiteral("Uusi Oy"));
    ASSERT_TRUE(window->close());

    core::resetContext();
    resetShellContext();
    saveInvoicingSetting(QStringLiteral("Tietokanta"), folder + QStringLiteral("Laskut002.mdb"));
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut002.mdb"));
}

TEST_F(StartupTest, ADatabaseOnTheCommandLineOutranksTheSavedOne) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    saveInvoicingSetting(QStringLiteral("Tietokanta"), folder + QStringLiteral("Laskut001.mdb"));
    ASSERT_TRUE(start({QStringLiteral("Laskut002.mdb")}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut002.mdb"));
}

TEST_F(StartupTest, AMenuTextWithABrokenLineIsRefusedNamingTheLine) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    core::writeTextFile(
        folder + QStringLiteral("Menu1.txt"),
        QStringLiteral(
            "[Laskutus]\r\nPerustiedot\r\nAsiakkaat\r\n-\r\n    Function=Edit\r\n*\r\n"));
    EXPECT_FALSE(start({}, folder));
    EXPECT_TRUE(startup->abandoned());
    EXPECT_EQ(startup->abandonedStep(), QStringLiteral("menu text"));
    ASSERT_EQ(prompts().shown().size(), 2u);
    const QString refusal = prompts().shown().at(0).prompt;
    EXPECT_TRUE(refusal.contains(QStringLiteral("31001"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Valikkotiedoston \"") + folder +
                                 QStringLiteral("Menu1.txt\" rivi 5")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Function=Edit")));
    const QString ending = prompts().shown().at(1).prompt;
    EXPECT_TRUE(ending.contains(QStringLiteral("Ohjelman käynnistys keskeytettiin")));
    EXPECT_TRUE(ending.contains(QStringLiteral("Käyttäjä: ") + WindowsKayttaja));
    EXPECT_TRUE(ending.contains(QStringLiteral("Työkansio: ") + folder));
    EXPECT_TRUE(
        ending.contains(QStringLiteral("Päävalikko: ") + folder + QStringLiteral("Menu1.txt")));
    EXPECT_TRUE(ending.contains(QStringLiteral("Ohjelmakansio: ") + core::SovellusKansio));
    EXPECT_TRUE(ending.contains(QStringLiteral("Parametrit: ")));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StartupTest, RetryReadsTheMenuTextAgain) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    const QString menu = folder + QStringLiteral("Menu1.txt");
    core::writeTextFile(menu, QStringLiteral("Laskutus\r\n"));
    window = std::make_unique<MDIForm1>();
    Startup s(window.get(), {}, folder);
    prompts().answer(answer::Retry);
    // The user mends the file while the message is up.
    struct Mend : kx::platform::ui::PromptService {
        kx::platform::ui::PromptService* inner;
        QString path;
        int messageBox(const QString& p, int st, const QString& t) override {
            core::writeTextFile(path, QStringLiteral("[Laskutus]\r\nValikko\r\n*\r\n"));
            return inner->messageBox(p, st, t);
        }
        std::optional<QString> inputBox(const QString& p, const QString& t,
                                        const QString& d) override {
            return inner->inputBox(p, t, d);
        }
    } mend;
    mend.inner = &prompts();
    mend.path = menu;
    kx::platform::ui::setPrompts(&mend);
    for (const Startup::Step& step : Startup::steps()) {
        ASSERT_TRUE(s.runStep(step));
        if (step.name == QStringLiteral("menu text")) break;
    }
    kx::platform::ui::setPrompts(&prompts());
    EXPECT_EQ(s.menuModel().heading, QStringLiteral("Laskutus"));
}

TEST_F(StartupTest, AFolderNamingNoKindWithoutAMenuEndsTheStartUp) {
    const QString folder = workingFolder(QStringLiteral("Tyhja"));
    EXPECT_FALSE(start({}, folder));
    EXPECT_TRUE(anyPromptContains(QStringLiteral("Päävalikon tiedostoa ei löydy: ") + folder +
                                  QStringLiteral("Menu1.txt")));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(StartupTest, TheEnglishEditionShowsTheBuiltInEnglishMenu) {
    const QString folder = workingFolder(QStringLiteral("invoicing_demo"));
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::KieliKoodi, QStringLiteral("UK"));
    EXPECT_EQ(core::OhjelmaKoodi, QStringLiteral("INVOI"));
    EXPECT_EQ(startup->builtInMenu(), 0);
    EXPECT_TRUE(ValikkoTiedosto.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Invoicing"));
    EXPECT_EQ(window->tag(), QStringLiteral("Invoicing"));
    EXPECT_EQ(menuTitles(), QStringList({"Basic data", "Invoicing", "Payments", "Reports",
                                         "Company", "Tools", "Edit", "Window", "Help"}));
    EXPECT_EQ(itemTexts(menuTitled("Basic data")),
              QStringList({"Company", "Exchange rates", "Customers", "Delivery addresses",
                           "Products", "Dictionary", "-", "Close"}));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Invoice001.mdb")).isFile());
    EXPECT_EQ(itemTexts(window->companyMenu), QStringList{QStringLiteral("1. Company 001")});
    EXPECT_EQ(ValikonOhje(QString(), QStringLiteral("Payment entry")),
              QStringLiteral("    Function=InvPayments"));
}

// The kind and the edition come from the working folder's own name: a
// Finnish kind's folder under a parent named "invoicing" used to start the
// English menus on its Finnish database, whose first register then failed.
TEST_F(StartupTest, TheWorkingFoldersOwnNameDecidesTheKindAndTheEdition) {
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        const char* folder;
        const char* kind;
        const char* edition;
        int builtIn;
        const char* database;
    } cases[] = {
        {"invoicing-work/MYYNTI_oma", "LASKU", "FI", -1, "Laskut001.mdb"},
        {"Invoicing/JASEN_seura", "JASEN", "FI", -1, "Jasenrekisteri001.mdb"},
        {"bookkeeping/KIRJA_oma", "KIRJA", "FI", -1, "KP01%1.mdb"},
        {"Bookkeeping/PALKA_oma", "PALKA", "FI", -1, "Palkat001.mdb"},
        {"tyot/SOPIM_invoicing", "SOPIM", "FI", -1, "Sopimuslaskut001.mdb"},
        {"MYYNTI/Invoicing", "INVOI", "UK", 0, "Invoice001.mdb"},
        {"KIRJA/Bookkeeping_2027", "BOOKK", "UK", 1, "BK01%1.mdb"},
        {"tyot/my_invoicing", "INVOI", "UK", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        window.reset();
        core::resetContext();
        resetShellContext();
        const QString folder = newFolderPath(QString::fromLatin1(c.folder));
        ASSERT_TRUE(start({QStringLiteral("-USERPATH"), folder}))
            << (prompts().shown().empty() ? std::string() : prompts().last().prompt.toStdString());
        EXPECT_EQ(core::OhjelmaKoodi, QString::fromLatin1(c.kind));
        EXPECT_EQ(core::KieliKoodi, QString::fromLatin1(c.edition));
        EXPECT_EQ(startup->builtInMenu(), c.builtIn);
        if (c.database) {
            const QString database = QString::fromLatin1(c.database).arg(year);
            EXPECT_TRUE(QFileInfo(folder + database).isFile()) << database.toStdString();
            EXPECT_EQ(core::TietokantaPolku, folder + database);
        }
    }
}

TEST_F(StartupTest, VorlundSelectsTheVariantEnglishMenu) {
    const QString folder = workingFolder(QStringLiteral("Invoicing"));
    ASSERT_TRUE(start({QStringLiteral("vorlund")}, folder));
    EXPECT_EQ(startup->builtInMenu(), 2);
    // The variant's "Import data" named a command nothing runs, so the item
    // only ever said "Undefined action.": the variant no longer offers it.
    // Its import definitions stay in Basic data.
    EXPECT_EQ(itemTexts(menuTitled("Invoicing")), QStringList({"Invoices"}));
    EXPECT_EQ(itemTexts(menuTitled("Basic data")).mid(5, 2),
              QStringList({"Import To Data Fields", "Import Data definitions"}));
}

TEST_F(StartupTest, TheEnglishMenusFollowTheUsersLanguage) {
    const QString folder = workingFolder(QStringLiteral("invoicing"));
    core::OhjelmaKoodi = QStringLiteral("INVOI");
    SaveSetting(QStringLiteral("Invoicing"), QStringLiteral("Language"), QStringLiteral("FIN"));
    core::OhjelmaKoodi.clear();
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::KayttoKieli, QStringLiteral("FIN"));
    // Translated from the untranslated lines kept as tags.
    QMenu* basic =
        qobject_cast<QMenu*>(kx::runtime::controlElement(window.get(), QStringLiteral("Menu"), 1));
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(kx::runtime::tagOf(basic), QStringLiteral("Basic data"));
    EXPECT_EQ(basic->title(), core::TranslText(QStringLiteral("Basic data")));
    EXPECT_EQ(window->windowTitle(), core::TranslText(QStringLiteral("Invoicing")));
}

// The program running in a working folder, on a thread of its own so that
// it answers while the start under test waits.
class RunningProgram {
  public:
    RunningProgram(const QString& kind, const QString& folder) {
        thread_.start();
        server_ = new InstanceServer;
        server_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            server_, [&] { listening_ = server_->listen(kind, folder); },
            Qt::BlockingQueuedConnection);
        QObject::connect(server_, &InstanceServer::activationRequested, server_,
                         [this] { ++activations_; });
    }
    ~RunningProgram() {
        QMetaObject::invokeMethod(server_, [this] { delete server_; },
                                  Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool listening() const { return listening_; }
    // The running program answers before it comes to the front: a moment
    // is allowed for that.
    int activations() const {
        QElapsedTimer clock;
        clock.start();
        while (activations_ == 0 && clock.elapsed() < 2000) QThread::msleep(5);
        return activations_;
    }

  private:
    QThread thread_;
    InstanceServer* server_ = nullptr;
    bool listening_ = false;
    std::atomic<int> activations_{0};
};

// A second start of a kind in another working folder activated the first
// and ended with no word. One program runs per kind and working folder now,
// and a start that hands over to it says so.
TEST_F(StartupTest, AStartInAFolderWhereTheKindRunsHandsOverAndSaysSo) {
    const QString running = workingFolder(QStringLiteral("MYYNTI"));
    const QString other = workingFolder(QStringLiteral("MYYNTI"));
    RunningProgram program(QStringLiteral("LASKU"), running);
    ASSERT_TRUE(program.listening());

    EXPECT_FALSE(start({}, running));
    EXPECT_TRUE(startup->ended());
    EXPECT_FALSE(startup->abandoned());
    EXPECT_EQ(program.activations(), 1);
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Ohjelma on jo käynnissä tässä työkansiossa: ") + running +
                  QStringLiteral("\n\nKäynnissä oleva ohjelma tuotiin esiin."));
    EXPECT_EQ(prompts().last().style, kx::platform::ui::style::Information);
    EXPECT_FALSE(window->isVisible());

    prompts().clear();
    EXPECT_TRUE(start({}, other));
    EXPECT_EQ(core::TyoKansio, other);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(program.activations(), 1);
    EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
}

TEST_F(StartupTest, ANetworkWorkingFolderIsRefused) {
    setNetworkFileSystemTest([](const QString&) { return true; });
    const QString folder = newFolderPath(QStringLiteral("MYYNTI"));
    EXPECT_FALSE(start({QStringLiteral("-USERPATH"), folder}));
    EXPECT_TRUE(startup->ended());
    EXPECT_FALSE(startup->abandoned());
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.contains(QStringLiteral("verkkolevyllä")));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(isNetworkPath(QStringLiteral("//palvelin/jako/MYYNTI")));
}

TEST_F(StartupTest, LocalLoginRefusesAWrongPasswordAndAcceptsTheRightOne) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    core::TyoKansio = folder;
    storeLocalLogin(QStringLiteral("liisa"), QStringLiteral("oikea"));
    core::TyoKansio.clear();
    bool windowShownBeforeLogin = true;
    onWindow(QStringLiteral("frmLogin"), [&](QWidget* w) {
        windowShownBeforeLogin = window->isVisible();
        auto* dialog = static_cast<frmLogin*>(w);
        EXPECT_EQ(dialog->txtUserName->text(), QStringLiteral("liisa"));
        dialog->txtPassword->setText(QStringLiteral("väärä"));
        dialog->cmdOK->click();
    });
    onWindow(QStringLiteral("frmLogin"), [](QWidget* w) {
        auto* dialog = static_cast<frmLogin*>(w);
        dialog->txtPassword->setText(QStringLiteral("oikea"));
        dialog->cmdOK->click();
    });
    ASSERT_TRUE(start({}, folder));
    expectAllWindowsHandled();
    EXPECT_FALSE(windowShownBeforeLogin);
    EXPECT_TRUE(anyPromptContains(QStringLiteral("Väärä käyttäjänimi tai salasana.")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupTest, ACancelledOrThriceWrongLoginEndsTheProgram) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    core::TyoKansio = folder;
    storeLocalLogin(QStringLiteral("liisa"), QStringLiteral("oikea"));
    onWindow(QStringLiteral("frmLogin"),
             [](QWidget* w) { static_cast<frmLogin*>(w)->cmdCancel->click(); });
    EXPECT_FALSE(start({}, folder));
    expectAllWindowsHandled();
    EXPECT_TRUE(startup->ended());
    EXPECT_FALSE(startup->abandoned());
    EXPECT_TRUE(prompts().shown().empty());

    for (int i = 0; i < 3; ++i)
        onWindow(QStringLiteral("frmLogin"), [](QWidget* w) {
            auto* dialog = static_cast<frmLogin*>(w);
            dialog->txtPassword->setText(QStringLiteral("arvaus"));
            dialog->cmdOK->click();
        });
    EXPECT_FALSE(start({}, folder));
    expectAllWindowsHandled();
    EXPECT_EQ(prompts().shown().size(), 3u);
}

TEST_F(StartupTest, ARemoteServiceUserSeesOnlyTheCompaniesTheRightsFileOpens) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    makeCompany(folder + QStringLiteral("Laskut003.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Kolmas Oy"));
    core::writeTextFile(folder + QStringLiteral("usersdatabases.txt"),
                        QStringLiteral("[Databases]\r\nasia_kas=Laskut002 Laskut003\r\n"));
    window = std::make_unique<MDIForm1>();
    Startup s(window.get(), {QStringLiteral("-RDP-")}, folder);
    for (const Startup::Step& step : Startup::steps()) {
        ASSERT_TRUE(s.runStep(step)) << step.name.toStdString();
        if (step.name == QStringLiteral("user name and remote-service mode")) {
            EXPECT_TRUE(core::EtaPalvelu);
            // The service's customer users have "_" as the fifth letter.
            WindowsKayttaja = QStringLiteral("asia_kas");
            PalveluKayttaja = true;
        }
    }
    EXPECT_EQ(window->companyFiles(),
              QStringList({QStringLiteral("Laskut002.mdb"), QStringLiteral("Laskut003.mdb")}));
    EXPECT_EQ(itemTexts(window->companyMenu),
              QStringList({QStringLiteral("1. Toka Oy"), QStringLiteral("2. Kolmas Oy")}));
    // The fall-back would have been company 1, which is not this user's.
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut002.mdb"));
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("Toka Oy [")));
}

TEST_F(StartupTest, ARemoteServiceUserWithoutRightsSeesNoCompany) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    window = std::make_unique<MDIForm1>();
    Startup s(window.get(), {QStringLiteral("-RDP-")}, folder);
    for (const Startup::Step& step : Startup::steps()) {
        ASSERT_TRUE(s.runStep(step)) << step.name.toStdString();
        if (step.name == QStringLiteral("user name and remote-service mode")) {
            WindowsKayttaja = QStringLiteral("muu__kayttaja");
            PalveluKayttaja = true;
        }
    }
    EXPECT_TRUE(window->companyFiles().isEmpty());
    EXPECT_TRUE(core::TietokantaPolku.isEmpty());
    EXPECT_TRUE(anyPromptContains(QStringLiteral("käyttäjälle ei ole määritelty oikeuksia")));
}

TEST_F(StartupTest, TheMainUserOfTheServiceSeesEveryCompany) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    core::writeTextFile(folder + QStringLiteral("usersdatabases.txt"),
                        QStringLiteral("[Databases]\r\n"));
    core::EtaPalvelu = true;
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(window->companyFiles().size(), 2);
}

TEST_F(StartupTest, ShutDownSavesPlacementAndDatabaseAndTheNextStartRestoresBoth) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("Laskut002.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Toka Oy"));
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut001.mdb"));
    // The company item's switch, as the dispatcher does it.
    core::TietokantaPolku = folder + QStringLiteral("Laskut002.mdb");
    window->setGeometry(40, 50, 610, 420);
    const QSize size = window->size();
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(window->isShutDown());
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), folder);
    EXPECT_EQ(GetSetting(QStringLiteral("Laskut4700"), QStringLiteral("Tietokanta")),
              folder + QStringLiteral("Laskut002.mdb"));
    EXPECT_TRUE(core::readTextFile(core::IkkunaTiedosto).contains(QStringLiteral("[MDIForm1]")));

    core::resetContext();
    resetShellContext();
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut002.mdb"));
    EXPECT_EQ(window->size(), size);
}

TEST_F(StartupTest, AWindowThatRefusesToCloseKeepsTheProgramRunning) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    ASSERT_TRUE(start({}, folder));
    struct Stubborn : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto* data = new Stubborn;
    data->setWindowTitle(QStringLiteral("Asiakkaat"));
    window->addChildWindow(data);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isShutDown());
    // The placement and the database are saved before the windows are asked
    // to close, so the refusal does not undo them.
    EXPECT_EQ(GetSetting(QStringLiteral("Laskut4700"), QStringLiteral("Tietokanta")),
              core::TietokantaPolku);
}

// Regression: the shut-down closed the other windows first and saved the
// main window's placement, the database name and the schema only after
// them, so a window that failed or hung while closing lost what the next
// start restores. They are now saved first; the other windows close after.
TEST_F(StartupTest, ShutDownSavesTheSessionBeforeTheOtherWindowsClose) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    ASSERT_TRUE(start({}, folder));
    core::SkeemaNimi = QStringLiteral("asiakas1");
    struct Watcher : QWidget {
        QString database, schema, windowFile;
        void closeEvent(QCloseEvent* e) override {
            database = GetSetting(QStringLiteral("Laskut4700"), QStringLiteral("Tietokanta"));
            schema = GetSetting(QStringLiteral("Laskut4700"), QStringLiteral("Schema"));
            windowFile = core::readTextFile(core::IkkunaTiedosto);
            e->accept();
        }
    };
    auto* data = new Watcher;
    data->setWindowTitle(QStringLiteral("Asiakkaat"));
    window->addChildWindow(data);
    QPointer<Watcher> alive(data);
    ASSERT_TRUE(window->close());
    ASSERT_FALSE(alive.isNull());  // closed, not yet deleted
    EXPECT_EQ(data->database, folder + QStringLiteral("Laskut001.mdb"));
    EXPECT_EQ(data->schema, QStringLiteral("asiakas1"));
    EXPECT_TRUE(data->windowFile.contains(QStringLiteral("[MDIForm1]")));
    core::SkeemaNimi.clear();
}

TEST_F(StartupTest, TheServerKindsGoThroughTheirLogin) {
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    makeCompany(folder + QStringLiteral("Laskut001.mdb"), QStringLiteral("LASKU"),
                QStringLiteral("Eka Oy"));
    saveInvoicingSetting(QStringLiteral("Database Server"), QStringLiteral("MySQL (ODBC)"));
    saveInvoicingSetting(QStringLiteral("Schema"), QStringLiteral("asiakas1"));

    // The login dialog asks; its cancel ends the program.
    onWindow(QStringLiteral("frmODBCLogin"),
             [](QWidget* w) { static_cast<kx::runtime::frmODBCLogin*>(w)->cmdCancel->click(); });
    EXPECT_FALSE(start({}, folder));
    expectAllWindowsHandled();
    EXPECT_TRUE(startup->ended());
    EXPECT_FALSE(startup->abandoned());

    // Its local-database button goes on with the company file.
    onWindow(QStringLiteral("frmODBCLogin"), [](QWidget* w) {
        static_cast<kx::runtime::frmODBCLogin*>(w)->cmdConnectToAccess->click();
    });
    ASSERT_TRUE(start({}, folder));
    expectAllWindowsHandled();
    EXPECT_EQ(core::TietokantaTyyppi, 0);
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut001.mdb"));
    window.reset();

    // A cancelled login ends the program.
    int asked = -1;
    shellHooks().serverLogin = [&](int kind) {
        asked = kind;
        return false;
    };
    EXPECT_FALSE(start({}, folder));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(core::SkeemaNimi, QStringLiteral("asiakas1"));
    EXPECT_EQ(core::SkeemaErotin, QStringLiteral("."));

    // An installed login is asked instead.
    shellHooks().serverLogin = [](int) {
        core::TietokantaTyyppi = 0;
        return true;
    };
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::TietokantaPolku, folder + QStringLiteral("Laskut001.mdb"));
}

TEST_F(StartupTest, RegionalSettingsOutsideFinnishAreToldButTheProgramStarts) {
    EXPECT_TRUE(regionalSettingsFit(QLocale(QLocale::Finnish, QLocale::Finland)));
    EXPECT_FALSE(regionalSettingsFit(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(regionalSettingsFit(QLocale::c()));
    core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString folder = workingFolder(QStringLiteral("MYYNTI"));
    ASSERT_TRUE(start({}, folder));
    EXPECT_TRUE(anyPromptContains(QStringLiteral("alueasetukset")));
}

TEST_F(StartupTest, TheHooksOfTheStartUpRun) {
    const QString folder = workingFolder(QStringLiteral("PALKAT"));
    int structure = 0, payroll = 0;
    shellHooks().structureCheck = [&] { ++structure; };
    shellHooks().payrollCodeTables = [&] { ++payroll; };
    ASSERT_TRUE(start({}, folder));
    EXPECT_EQ(core::OhjelmaKoodi, QStringLiteral("PALKA"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Palkat001.mdb")).isFile());
    EXPECT_EQ(structure, 1);
    EXPECT_EQ(payroll, 1);
}

// Regression: a new bookkeeping folder's company had no chart of accounts
// (the standard chart shipped only in the demo folder) and a company record
// without the period's dates, and the main window went on naming the program
// alone. The first company now has the kind's standard chart with every
// balance 0, its record names it and its accounting year, the template it
// was made from lies beside it for the next companies, and the main window
// names the company.
TEST_F(StartupTest, TheRelayHostTheUserSetReachesTheRelayInEveryKind) {
    kx::test::HttpsTestServer relay;
    relay.setHandler([](const kx::test::RecordedRequest&) {
        return kx::test::ScriptedResponse::text(200, "{\"response\":\"OK\"}");
    });
    kx::runtime::HttpClientConfig http;
    http.caBundlePath = kx::test::TestCertificates::instance().caFile();
    kx::runtime::setHttpClientConfig(http);
    struct Kind {
        const char* folder;
        const char* code;
        const char* section;  // where the user's relay host is kept
    };
    // The relay's own place, and the place the e-invoice settings kept it in.
    const Kind kinds[] = {{"KIRJANPITO", "KIRJA", "Valityspalvelu"},
                          {"PALKANLASKENTA", "PALKA", "Valityspalvelu"},
                          {"MYYNTI", "LASKU", "Verkkolaskut"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.folder);
        window.reset();
        core::resetContext();
        resetShellContext();
        // The settings store of the kind, as the user left it.
        core::OhjelmaKoodi = QString::fromLatin1(kind.code);
        core::DeleteSetting(QStringLiteral("HKCU"), QStringLiteral("Valityspalvelu"),
                            QStringLiteral("Valityspalvelin"));
        ASSERT_EQ(core::WriteSetting(QStringLiteral("HKCU"), QString::fromLatin1(kind.section),
                                     QStringLiteral("Valityspalvelin"), QStringLiteral("S"),
                                     relay.hostAndPort()),
                  core::SettingDone);
        core::OhjelmaKoodi.clear();
        ASSERT_TRUE(start({}, workingFolder(QString::fromLatin1(kind.folder))));
        EXPECT_EQ(core::OhjelmaKoodi, QString::fromLatin1(kind.code));
        EXPECT_EQ(kx::runtime::httpClientConfig().relayHost, relay.hostAndPort());
        const std::size_t before = relay.requests().size();
        int status = 0;
        const QString answer = kx::runtime::WebRequest(
            kx::runtime::httpClientConfig().relayHost, QStringLiteral("https"),
            QStringLiteral("/katre/xmlseclibs-master/get_certificate.php"), QStringLiteral("a=1"),
            QStringLiteral("Content-Type: application/x-www-form-urlencoded"), {}, 0, &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(answer, QStringLiteral("{\"response\":\"OK\"}"));
        ASSERT_EQ(relay.requests().size(), before + 1);
        EXPECT_EQ(relay.requests().back().target, "/katre/xmlseclibs-master/get_certificate.php");
        core::DeleteSetting(QStringLiteral("HKCU"), QString::fromLatin1(kind.section),
                            QStringLiteral("Valityspalvelin"));
    }
    kx::runtime::setHttpClientConfig({});
}

TEST_F(StartupTest, TheBookkeepingKindsGetAPeriodDatabaseWithTheStandardChart) {
    const int year = QDate::currentDate().year();
    const QString yearText = QString::number(year);
    const QString finnish = workingFolder(QStringLiteral("KIRJANPITO"));
    ASSERT_TRUE(start({}, finnish));
    EXPECT_EQ(core::OhjelmaKoodi, QStringLiteral("KIRJA"));
    EXPECT_EQ(window->tag(), QStringLiteral("Kirjanpito4700"));
    const QString company = finnish + QStringLiteral("KP01") + yearText + QStringLiteral(".mdb");
    EXPECT_TRUE(QFileInfo(company).isFile());
    EXPECT_TRUE(QFileInfo(finnish + QStringLiteral("MALLI001.MDB")).isFile());
    EXPECT_EQ(core::TietokantaPolku, company);
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Yhtiö 01 ") + yearText +
                                              QStringLiteral(" [") + company +
                                              QStringLiteral("] "));
    EXPECT_EQ(window->companyHeading(), QStringLiteral("Yhtiö 01 ") + yearText);
    EXPECT_EQ(window->companyMenu, nullptr);  // bookkeeping chooses its companies by command
    EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
    {
        kx::platform::db::Database db = kx::platform::db::Database::open(company);
        auto one = [&](const QString& sql) {
            kx::platform::db::Recordset rs =
                db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols << rs.value(i).toText();
            return cols.join(u'|');
        };
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM [Määrittelyt]")), QStringLiteral("1"));
        EXPECT_EQ(one(QStringLiteral("SELECT [Yhtiön nimi], [Kausi (Vuosi)], [Kausi otsikoissa], "
                                     "[Tilivuoden alkupv], [Tilivuoden päättpv] FROM [Määrittelyt]")),
                  QStringLiteral("Yhtiö 01|%1|%1|%1-01-01|%1-12-31").arg(year));
        EXPECT_GE(one(QStringLiteral("SELECT COUNT(*) FROM Tilit")).toInt(), 40);
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Tilit WHERE Avaussaldo <> 0 OR "
                                     "Debet <> 0 OR Kredit <> 0 OR Saldo <> 0 OR Ed_kausi <> 0")),
                  QStringLiteral("0"));
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Päiväkirja")), QStringLiteral("0"));
        // The rates of 2026 with their VAT codes, and the groups they sum in.
        EXPECT_EQ(one(QStringLiteral("SELECT [Tilin nimi], Tilikoodi, AlvPros, Tiliryhmä2 FROM "
                                     "Tilit WHERE Tilinumero = '3010'")),
                  QStringLiteral("Myynti 13,5 %|MYYNTI2|13.5|30"));
        EXPECT_EQ(one(QStringLiteral("SELECT Tilikoodi, AlvPros FROM Tilit WHERE Tilinumero = "
                                     "'4010'")),
                  QStringLiteral("OSTOT2|13.5"));
        EXPECT_EQ(one(QStringLiteral("SELECT Tilikoodi FROM Tilit WHERE Tilinumero = '2939'")),
                  QStringLiteral("301"));
        EXPECT_EQ(one(QStringLiteral("SELECT [Tiliryhmän nimi] FROM Tiliryhmä2 WHERE "
                                     "Tiliryhmä = '30'")),
                  QStringLiteral("Liikevaihto"));
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Pääryhmät")), QStringLiteral("4"));
    }

    window.reset();
    core::resetContext();
    resetShellContext();
    const QString english = workingFolder(QStringLiteral("Bookkeeping"));
    ASSERT_TRUE(start({}, english));
    EXPECT_EQ(core::OhjelmaKoodi, QStringLiteral("BOOKK"));
    EXPECT_EQ(startup->builtInMenu(), 1);
    const QString book = english + QStringLiteral("BK01") + yearText + QStringLiteral(".mdb");
    EXPECT_TRUE(QFileInfo(book).isFile());
    EXPECT_TRUE(QFileInfo(english + QStringLiteral("TEMPLATE001.MDB")).isFile());
    EXPECT_EQ(menuTitles().first(), QStringLiteral("Journal entry and accounts"));
    EXPECT_EQ(window->companyHeading(), QStringLiteral("Company 01 ") + yearText);
    kx::platform::db::Database db = kx::platform::db::Database::open(book);
    kx::platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT CompanyName, Period, AccPeriod1, AccPeriod2, (SELECT COUNT(*) FROM "
                       "accounts), (SELECT COUNT(*) FROM accounts WHERE balance <> 0) FROM Company"),
        kx::platform::db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toText(), QStringLiteral("Company 01"));
    EXPECT_EQ(rs.value(1).toText(), yearText);
    EXPECT_EQ(rs.value(2).toText(), yearText + QStringLiteral("-01-01"));
    EXPECT_EQ(rs.value(3).toText(), yearText + QStringLiteral("-12-31"));
    EXPECT_GE(rs.value(4).toInt(), 25);
    EXPECT_EQ(rs.value(5).toInt(), 0);
}
