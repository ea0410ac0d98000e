#include "admin/backup/backup_openers.h"
#include "admin/backup/frmBackup.h"
#include "admin/services/frmPalveluasetukset.h"
#include "admin/statistics/frmTilastot.h"
#include "admin/statistics/statistics_openers.h"
#include "admin/update/frmUpdate.h"
#include "admin/update/update_openers.h"
#include "admin/update/update_settings.h"
#include "admin/users/frmUserControl.h"
#include "common/screenshot.h"
#include "common/typing.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/settings_texts.h"
#include "core/version.h"
#include "dispatch/dispatch_fixture.h"
#include "platform/db/schema_script.h"
#include "platform/grid/spread_grid.h"
#include "runtime/http_client.h"
#include "runtime/service_settings.h"
#include "shell/shell_context.h"
#include "shell/user_rights.h"

#include <QApplication>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QPlainTextEdit>

using namespace kx::admin;

namespace {

class AdminWindows : public kx::test::DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        kx::dispatch::installDispatcher();
        useMenuText(QStringLiteral(
            "[Laskutus]\r\nAsetukset\r\nTietojen varmistuskopiointi\r\n    FUNCTION=BACKUP\r\n"
            "Ohjelman päivitys\r\n    FUNCTION=CHECKUPDATE\r\n"
            "Verkkopalvelujen asetukset\r\n    FUNCTION=PALVELUASETUKSET\r\n"
            "Käyttötilasto\r\n    FUNCTION=SHOWSTATISTICS\r\n"
            "Käyttöoikeudet\r\n    FUNCTION=USERCONTROL\r\n*"));
        backup::registerBackupWindow();
        update::registerUpdateWindow();
        statistics::registerStatisticsWindow();
        services::registerServiceSettingsWindow();
        kx::admin::users::registerUserControlWindow();
        update::setUpdateSettings({});
    }
    void TearDown() override {
        update::resetUpdateSettings();
        backup::frmBackup::setFolderChooser({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<statistics::frmTilastot*>(w) ||
                qobject_cast<services::frmPalveluasetukset*>(w) ||
                qobject_cast<kx::admin::users::frmUserControl*>(w))
                w->close();
        DispatchTest::TearDown();
    }
    void makeCompany(const QString& path, const QString& name) {
        kx::platform::db::Database db = kx::platform::db::Database::create(path);
        kx::platform::db::runJetScript(
            db,
            QStringLiteral(
                "CREATE TABLE Yhtio (Nimi TEXT(100));\nINSERT INTO Yhtio VALUES ('%1');\n")
                .arg(name),
            QStringLiteral("fixture"));
        db.close();
    }
    // The settings window as its menu item opens it; null when none shows.
    services::frmPalveluasetukset* openServiceSettings() {
        click(QStringLiteral("Verkkopalvelujen asetukset"));
        services::frmPalveluasetukset* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<services::frmPalveluasetukset*>(w); found && w->isVisible())
                window = found;
        return window;
    }
    // Runs inspect on the modal window the command shows, then closes it.
};

}  // namespace

TEST_F(AdminWindows, TheBackupCommandOpensTheWindowOnTheWorkingFolder) {
    makeCompany(folder + QStringLiteral("LASKU001.mdb"), QStringLiteral("Eka Oy"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<backup::frmBackup*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tietojen varmistuskopiointi"));
        EXPECT_EQ(w->txtApplicationPath->text(), folder);
        EXPECT_EQ(w->txtBackupPath->text(), folder + QStringLiteral("Backup"));
        EXPECT_TRUE(w->Option1[0]->isChecked());
        EXPECT_TRUE(w->txtAppBfolder->text().isEmpty());
        ASSERT_EQ(w->vaSpread1->rowCount(), 1);
        EXPECT_EQ(w->vaSpread1->text(1, 1), QStringLiteral("Eka Oy"));
        EXPECT_EQ(w->vaSpread2->rowCount(), 0);
        EXPECT_TRUE(w->cmdKopioiKaikki->isEnabled());
        EXPECT_FALSE(w->cmdPalauta->isEnabled());
        EXPECT_FALSE(w->txtHelp->toPlainText().isEmpty());
        EXPECT_TRUE(w->txtHelp->toPlainText().startsWith(
            QStringLiteral("VARMISTUSKOPIOINTI OHJELMAN OMAAN VARMISTUSKANSIOON")));
        // The second option before any folder was chosen: an empty target.
        w->Option1_Click(1);
        EXPECT_FALSE(w->cmdKopioiYksi->isEnabled());
        // A chosen folder becomes the target; a cancel changes nothing.
        kx::test::TempFolder elsewhere;
        backup::frmBackup::setFolderChooser([&](const QString&) {
            return elsewhere.path() + QStringLiteral("Valitse kansio ja klikkaa Tallenna");
        });
        w->cmdGetFolder_Click();
        EXPECT_EQ(w->txtBackupPath->text(), elsewhere.path());
        backup::frmBackup::setFolderChooser([](const QString& start) { return start; });
        w->cmdGetFolder_Click();
        EXPECT_EQ(w->txtSelectedBFolder->text(), elsewhere.path());
        w->vaSpread1->setActiveCell(1, 1);
        w->cmdKopioiYksi_Click();
        EXPECT_EQ(w->vaSpread2->rowCount(), 1);
        EXPECT_TRUE(w->cmdPalauta->isEnabled());
        w->close();
    });
    click(QStringLiteral("Tietojen varmistuskopiointi"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(QDir(folder + QStringLiteral("Backup")).exists());
    // Closing kept both folders, "BackupPath" first.
    const QString settings = kx::core::readTextFile(folder + QStringLiteral("backup.txt"));
    EXPECT_TRUE(settings.startsWith(QStringLiteral("BackupPath=")));
    EXPECT_FALSE(kx::core::LueTiedostoAsetus(folder + QStringLiteral("backup.txt"),
                                             QStringLiteral("SelectedBackupPath"))
                     .isEmpty());
}

TEST_F(AdminWindows, TheUpdateAndStatisticsCommandsOpenTheirWindows) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<update::frmUpdate*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kalvento ohjelmien päivitys"));
        EXPECT_EQ(w->lblVersion->text(), kx::core::programVersion());
        EXPECT_FALSE(w->cmdDownloadUpdates->isVisible());
        // No update host set: the check says so and stores nothing.
        w->cmdCheckUpdates_Click();
        EXPECT_EQ(w->lblMessage->text(),
                  QStringLiteral(
                      "Päivityksen tarkistus ei onnistunut: päivityspalvelinta ei ole asetettu. Merkitse se "
                      "kohtaan Asetukset › Verkkopalvelujen asetukset › Päivityspalvelin."));
        w->close();
    });
    click(QStringLiteral("Ohjelman päivitys"));
    EXPECT_TRUE(seen);

    click(QStringLiteral("Käyttötilasto"));
    statistics::frmTilastot* stats = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<statistics::frmTilastot*>(w)) stats = s;
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->windowTitle(), QStringLiteral("Kalvento ohjelmat - käyttötilasto"));
    EXPECT_EQ(stats->vaSpread1->rowCount(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(AdminWindows, TheShutDownCheckAsksNothingWithoutAnOffer) {
    ASSERT_TRUE(kx::shell::shellHooks().updateCheck);
    kx::shell::shellHooks().updateCheck();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(AdminWindows, TheServiceSettingsWindowSetsTheRelayForTheNextRequest) {
    kx::core::WriteSetting(QStringLiteral("HKCU"), QStringLiteral("Verkkolaskut"),
                           QStringLiteral("Valityspalvelin"), QStringLiteral("S"),
                           QStringLiteral("vanha.example"));
    static int told = 0;
    told = 0;
    kx::runtime::addServiceSettingsListener([] { ++told; });
    services::frmPalveluasetukset* window = openServiceSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Verkkopalvelujen asetukset"));
    ASSERT_EQ(window->boxes.size(), kx::runtime::serviceSettings().size());
    // The relay host where the e-invoice settings kept it is shown.
    EXPECT_EQ(window->boxes[0]->text(), QStringLiteral("vanha.example"));
    ASSERT_TRUE(kx::test::activate(*window));
    kx::test::click(window->boxes[0]);
    window->boxes[0]->selectAll();
    kx::test::typeText(QStringLiteral("relay.example:8443"));
    const QPointer<services::frmPalveluasetukset> alive(window);
    kx::test::click(window->cmdTallenna);
    // Saving closes the window, which goes with its close.
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(kx::core::ReadUserSettingText(QStringLiteral("Valityspalvelu"),
                                            QStringLiteral("Valityspalvelin")),
              QStringLiteral("relay.example:8443"));
    EXPECT_EQ(kx::runtime::httpClientConfig().relayHost, QStringLiteral("relay.example:8443"));
    EXPECT_EQ(told, 1);
    kx::runtime::setHttpClientConfig({});
}

// The user-rights command opened nothing: the window was not built. For the
// main user of the remote service it now lists the users and the company
// databases and writes each user's rights where start-up reads them; anyone
// else gets the command's message.
TEST_F(AdminWindows, TheUserRightsWindowSetsEachUsersDatabases) {
    makeCompany(folder + QStringLiteral("LASKU001.mdb"), QStringLiteral("Eka Oy"));
    makeCompany(folder + QStringLiteral("LASKU002.mdb"), QStringLiteral("Toka Oy"));
    kx::core::writeTextFile(folder + QStringLiteral("usersdatabases.txt"),
                            QStringLiteral("[Databases]\r\nanna=LASKU001\r\n"));
    const QString refusal = QStringLiteral(
        "Tätä toimintaa käytetään käyttöoikeuksien ylläpitoon moniyritysversiossa, kun ohjelmaa "
        "käytetään etäyhteydellä.");
    const struct {
        bool remote, customer;
    } refused[] = {{false, false}, {true, true}};
    for (const auto& c : refused) {
        kx::core::EtaPalvelu = c.remote;
        kx::shell::PalveluKayttaja = c.customer;
        prompts().clear();
        click(QStringLiteral("Käyttöoikeudet"));
        EXPECT_EQ(messages(), QStringList{refusal});
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<kx::admin::users::frmUserControl*>(w) && w->isVisible());
    }

    kx::core::EtaPalvelu = true;
    kx::shell::PalveluKayttaja = false;
    prompts().clear();
    click(QStringLiteral("Käyttöoikeudet"));
    kx::admin::users::frmUserControl* rights = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<kx::admin::users::frmUserControl*>(w); r && r->isVisible())
            rights = r;
    ASSERT_NE(rights, nullptr) << messages().join(u'|').toStdString();
    ASSERT_TRUE(kx::test::activate(*rights));
    QTableWidget* grid = rights->vaSpread1;
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Eka Oy\nLASKU001.mdb"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("anna"));
    EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->item(0, 1)->checkState(), Qt::Unchecked);

    // A new user typed in and given the second company with the space bar.
    kx::test::click(rights->txtKayttaja);
    kx::test::typeText(QStringLiteral("Bertta\n"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), QStringLiteral("bertta"));
    kx::test::click(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    kx::test::press(Qt::Key_Space);
    EXPECT_EQ(grid->item(1, 1)->checkState(), Qt::Checked);
    kx::test::click(rights->cmdTallenna);
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("Käyttöoikeudet tallennettu."));
    kx::test::keepPicture(*rights, "user_rights.png", QSize(900, 480));

    // What start-up reads for each user.
    const QStringList files{QStringLiteral("LASKU001.mdb"), QStringLiteral("LASKU002.mdb")};
    EXPECT_EQ(kx::shell::databasesOpenToUser(files, QStringLiteral("anna")), QStringList{files[0]});
    EXPECT_EQ(kx::shell::databasesOpenToUser(files, QStringLiteral("Bertta")), QStringList{files[1]});
    rights->close();
}

// The producer's business ID of the settings window goes into field 014 of
// every e-filing record: one with a wrong check digit is refused at saving,
// nothing is saved and the box keeps the focus for the correction.
TEST_F(AdminWindows, TheProducersBusinessIdIsCheckedWhenSaved) {
    services::frmPalveluasetukset* window = openServiceSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kx::test::activate(*window));
    auto* producer = window->findChild<QLineEdit*>(QStringLiteral("Verotiedot_OhjelmistonTuottaja"));
    ASSERT_NE(producer, nullptr);
    kx::test::click(producer);
    kx::test::typeText(QStringLiteral("2345678-1"));
    prompts().clear();
    kx::test::click(window->cmdTallenna);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Ohjelmiston tuottajan y-tunnus 2345678-1 on virheellinen.")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(producer->hasFocus());
    EXPECT_EQ(kx::runtime::softwareProducerId(), QString());
    kx::test::press(Qt::Key_Backspace);
    kx::test::typeText(QStringLiteral("2345678-0"));
    kx::test::click(window->cmdTallenna);
    EXPECT_EQ(kx::runtime::softwareProducerId(), QStringLiteral("2345678-0"));
}
