#include "admin/webtransfer/frmConversionKP.h"
#include "admin/webtransfer/transfer_settings.h"
#include "core/context.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "shell/shell_context.h"
#include "webtransfer_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kx::admin::webtransfer;

namespace {

class TransferWindowTest : public kx::test::TransferTest {
  protected:
    void SetUp() override {
        TransferTest::SetUp();
        kx::core::OhjelmaKoodi = QStringLiteral("KIRJA");
        kx::core::TyoKansio = work();
        kx::shell::WindowsKayttaja = QStringLiteral("testi");
        kx::dispatch::LatausKeskeytetty = false;
        for (const auto& [file, name] :
             {std::pair{"KP012024.mdb", "Alfa Oy"}, std::pair{"KP022025.mdb", "Beta Oy"}}) {
            const QString path = work() + QString::fromLatin1(file);
            kx::test::sqliteFile(path,
                                 "CREATE TABLE [määrittelyt] ([Yhtiön nimi] TEXT, [Tilivuoden "
                                 "alkupv] DATETIME, [Tilivuoden päättpv] DATETIME);"
                                 "CREATE TABLE [Päiväkirja] (id INTEGER);"
                                 "INSERT INTO [Päiväkirja] VALUES (1);");
            kx::platform::db::Database db = kx::platform::db::Database::open(path);
            db.execute(QStringLiteral("INSERT INTO [määrittelyt] VALUES (?, ?, ?)"),
                       {QString::fromLatin1(name),
                        QString::fromLatin1(file).mid(4, 4) + QStringLiteral("-01-01"),
                        QString::fromLatin1(file).mid(4, 4) + QStringLiteral("-12-31")});
            db.close();
        }
        answer(QStringLiteral("getCompanyList"),
               "{\"code\":200,\"message\":\"ok\",\"list\":[{\"company_id\":\"5\","
               "\"company_name\":\"Alfa Oy\"},{\"company_id\":\"6\",\"company_name\":\"Muu "
               "Oy\"}]}");
        server.setHandler([this](const kx::test::RecordedRequest& r) {
            const QString method = kx::test::methodOf(r.body);
            if (method == QStringLiteral("status_check"))
                return kx::test::ScriptedResponse::text(
                    200, r.body.contains("KP012024")
                             ? QByteArray("{\"code\":200,\"message\":\"ok\"}")
                             : QByteArray("{\"code\":202,\"message\":\"Siirto kesken\"}"));
            if (answers.contains(method)) return answers.value(method);
            return kx::test::ScriptedResponse::text(200, "{\"code\":200,\"message\":\"ok\"}");
        });
    }
    void TearDown() override {
        kx::shell::WindowsKayttaja.clear();
        kx::dispatch::LatausKeskeytetty = false;
        TransferTest::TearDown();
    }
    QString ownFile() { return root.file(QStringLiteral("kx_konversio_testi.fld")); }
};

TEST_F(TransferWindowTest, TheLoadListsChecksAndShowsTheStates) {
    writeTransferSettings(ownFile(), QStringLiteral("m@x.fi"), {}, nullptr, QStringLiteral("77"));
    frmConversionKP window;
    window.Form_Load();
    EXPECT_FALSE(kx::dispatch::LatausKeskeytetty);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Yhtiöiden ja tietokantojen siirto palvelimelle"));
    ASSERT_EQ(window.SSTab1->count(), 4);
    EXPECT_EQ(window.SSTab1->tabText(3), QStringLiteral("Ohje"));
    EXPECT_TRUE(window.Text2->toPlainText().contains(kx::test::TransferTest::server.hostAndPort()));
    EXPECT_EQ(window.Text0_1->text(), QStringLiteral("m@x.fi"));
    EXPECT_EQ(window.txtUrlFile->text(), QStringLiteral("/app/index.php?page=KXConversion"));
    EXPECT_FALSE(window.cmdNaytaSqlSkripti->isVisibleTo(&window));
    auto* grid = window.vaSpread1;
    EXPECT_EQ(grid->text(7, 0), QStringLiteral("Tilikausi (Kirjausvientejä kpl)"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(6, 1), QStringLiteral("KP012024.mdb"));
    EXPECT_EQ(grid->text(10, 1), QStringLiteral("Siirto valmis"));
    EXPECT_EQ(grid->text(3, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->text(10, 2), QStringLiteral("Siirto kesken"));
    EXPECT_EQ(grid->text(1, 2), QStringLiteral("1"));  // unsent, with entries
    EXPECT_EQ(grid->text(8, 1), QStringLiteral("5 - Alfa Oy"));
    EXPECT_EQ(window.vaSpread2->rowCount(), 2);
    EXPECT_EQ(window.model.sendTag, QStringLiteral("ok"));
    EXPECT_TRUE(window.Text1->toPlainText().contains(
        QStringLiteral("Tietokantojen siirron tarkistus tehty.")));

    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window.resize(1100, 620);
        window.show();
        QApplication::processEvents();
        window.grab().save(QDir(shots).filePath(QStringLiteral("transfer_window.png")));
        window.SSTab1->setCurrentIndex(1);
        QApplication::processEvents();
        window.grab().save(QDir(shots).filePath(QStringLiteral("transfer_log.png")));
    }

    // A changed login needs a new check; the close keeps the settings and the list.
    window.Text0_2->setText(QStringLiteral("uusi salasana"));
    window.close();
    EXPECT_TRUE(QFileInfo::exists(work() + QStringLiteral("konversio_tietokannat.csv")));
    const TransferSettings s = readTransferSettings(ownFile());
    EXPECT_EQ(s.password, QStringLiteral("uusi salasana"));
    EXPECT_EQ(s.companyId, QStringLiteral("77"));
    EXPECT_FALSE(kx::test::readFileBytes(ownFile()).contains("uusi salasana"));
}

TEST_F(TransferWindowTest, AnotherUsersTransferStopsTheLoad) {
    kx::test::writeFileBytes(root.file(QStringLiteral("kx_konversio_liisa.fld")),
                             "CompanyId=12\r\n");
    kx::dispatch::resetOpeners();
    registerTransferWindow();
    ASSERT_TRUE(kx::dispatch::findOpener(QStringLiteral("frmConversionKP")));
    frmConversionKP window;
    window.Form_Load();
    EXPECT_TRUE(kx::dispatch::LatausKeskeytetty);
    EXPECT_TRUE(shownContaining(QStringLiteral("Toinen käyttäjä on jo aloittanut")));
    window.close();
    EXPECT_FALSE(QFileInfo::exists(ownFile()));
    EXPECT_TRUE(server.requests().empty());
    kx::dispatch::resetOpeners();
}

TEST_F(TransferWindowTest, TheSendAsksForTheUserName) {
    frmConversionKP window;
    window.Form_Load();
    prompts().clear();
    window.cmdLaheta_Click();
    EXPECT_TRUE(shownContaining(QStringLiteral("Merkitse sähköpostiosoite, jolla olet")));
    window.cmdCancel_Click();
    EXPECT_EQ(window.model.cancelTag, QStringLiteral("1"));
}

}  // namespace
