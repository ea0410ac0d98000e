// The tax-card windows and the yearly rates window under the offscreen
// platform: what they show when they open, their fetch, save and close, and
// the menu commands that open them.

#include "taxcard_inputs_fixture.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "payroll/inputs/LaskentatietojenHaku.h"
#include "payroll/inputs/VerokorttienHaku.h"
#include "payroll/inputs/VeroprosenttiHaku.h"
#include "payroll/inputs/direct_transfer.h"
#include "payroll/inputs/input_openers.h"
#include "platform/grid/spread_grid.h"
#include "runtime/frm_editor.h"
#include "runtime/katre_account.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace in = kx::payroll::inputs;
namespace col = kx::payroll::inputs::taxcol;
namespace ui = kx::platform::ui;

namespace {

const QByteArray kPercentages =
    R"({"WithholdingPercentages":[{"WithholdingPercentage":"0.205","AdditionalPercentage":"0.4",)"
    R"("IncomeLimit":"800","ValidFrom":")" +
    QDate::currentDate().toString(u"yyyy-MM-dd"_s).toLatin1() + R"("}]})";

class InputWindows : public kx::test::TaxCardCompany {
  protected:
    void SetUp() override {
        TaxCardCompany::SetUp();
        employee(1, kx::test::kHetuA, u"Perusprosentti"_s, u"10"_s);
        employee(2, kx::test::kHetuB);
        records = kx::test::cardRecord(u"2024"_s, kx::test::kHetuA, u"25000"_s, u"18"_s, u"40"_s);
        kx::test::writeFileBytes(
            transferFile(),
            ("retrieval_id=R-1\r\ndata_received_id=R-1\r\ndata_updated_to_db=0\r\n" + records +
             "\r\n")
                .toLatin1());
        kx::runtime::writeKatreAccount(kx::runtime::katreAccountFile(),
                                       {kx::test::kYtunnus, u"salainen"_s, true});
    }
    QString transferFile() { return in::directTransferFile(); }
    QString perus(int id) {
        return db
            .openRecordset(u"SELECT Perusprosentti FROM Palkansaajat WHERE HenkiloId = ?"_s,
                           kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(id)})
            .value(0)
            .toText();
    }
    QString records;
};

// The window drawn; under xvfb-run with KX_SCREENSHOT_DIR set, the picture
// is saved there too.
void picture(QWidget& w, const char* name) {
    w.show();
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 400);
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QString::fromLatin1(name)));
}

}  // namespace

TEST_F(InputWindows, TheWithholdingWindowOpensWithStoredValuesOnlyAndKeepsTheAccount) {
    ui::ScriptedPrompts prompts;
    in::VeroprosenttiHaku window;
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), u"Veroprosenttien haku (Vero API)"_s);
    EXPECT_EQ(window.vaSpread1->rowCount(), 2);
    EXPECT_EQ(window.vaSpread1->text(col::Hetu, 0), u"Henkilötunnus"_s);
    EXPECT_EQ(window.vaSpread1->text(col::Perus, 1), u"10,00"_s);
    // The retrieved cards of the direct-transfer file are not placed here: a
    // save would store last year's cards under this year.
    EXPECT_TRUE(window.vaSpread1->text(col::UusiPerus, 1).isEmpty());
    EXPECT_EQ(window.Text0[1]->text(), kx::test::kYtunnus);
    EXPECT_EQ(window.Text0[2]->text(), u"salainen"_s);
    EXPECT_EQ(window.Text0[2]->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.CheckTallennaSalasana->isChecked());
    EXPECT_TRUE(window.Frame8->isHidden());
    EXPECT_EQ(window.txtYTunnus->text(), kx::test::kYtunnusYhtio);
    EXPECT_EQ(window.txtPvm->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(window.Combo1->currentText(), u"24 Palkka"_s);
    EXPECT_TRUE(window.optionRajaus[0]->isChecked());
    window.CheckNaytaSalasana->setChecked(true);
    EXPECT_EQ(window.Text0[2]->echoMode(), QLineEdit::Normal);
    window.txtSearch->setText(u"0101"_s);
    EXPECT_EQ(window.vaSpread1->activeRow(), 2);
    window.txtSearch->setText(u"Tekijä"_s);
    window.txtSearch_KeyDown(Qt::Key_F3);  // the next match, round from the last row
    EXPECT_EQ(window.vaSpread1->activeRow(), 1);
    window.CheckTallennaSalasana->setChecked(false);
    window.close();
    EXPECT_TRUE(
        kx::core::LueTiedostoAsetus(kx::runtime::katreAccountFile(), u"Salasana"_s).isEmpty());
    EXPECT_TRUE(kx::test::ownerOnly(kx::runtime::katreAccountFile()));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(InputWindows, TheWithholdingWindowFetchesThroughTheRelayAndSaves) {
    HttpsTestServer server;
    useRelay(server);
    server.setDefaultResponse(ScriptedResponse::text(200, kPercentages, "application/json"));
    kx::runtime::writeKatreAccount(kx::runtime::katreAccountFile(), {u"1111111-1"_s, u"s"_s, true});
    ui::ScriptedPrompts prompts;
    in::VeroprosenttiHaku window;
    window.Form_Load();
    EXPECT_FALSE(window.Frame8->isHidden());  // a test account shows the selector ticked
    EXPECT_TRUE(window.chkTest->isChecked());
    window.cmdGet->click();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(window.vaSpread1->text(col::UusiPerus, 1), u"20,50"_s);
    EXPECT_TRUE(window.txtTransferLog->toPlainText().contains(u"Veroprosenttien haku - 2 kpl."_s));
    picture(window, "VeroprosenttiHaku.png");
    window.cmdSave->click();
    EXPECT_EQ(prompts.last().prompt, u"Verokortit 2 kpl tallennettiin palkansaajatietoihin."_s);
    EXPECT_EQ(perus(2), u"20.5"_s);
    // Rebuilt: the stored values on the left, the new columns empty.
    EXPECT_EQ(window.vaSpread1->text(col::Perus, 2), u"20,50"_s);
    EXPECT_TRUE(window.vaSpread1->text(col::UusiPerus, 2).isEmpty());
    EXPECT_TRUE(kx::core::readTextFile(window.logFilePath()).contains(u"Verokortit 2 kpl"_s));
    // The log viewer shows the log file read-only under its caption.
    QString caption, text;
    bool readOnly = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<kx::runtime::frmEditor*>(QApplication::activeModalWidget());
        if (!editor) return;
        caption = editor->windowTitle();
        text = editor->visibleBox()->toPlainText();
        readOnly = editor->visibleBox()->isReadOnly();
        editor->close();
    });
    window.cmdShowLogfile->click();
    EXPECT_EQ(caption, u"Verokorttien suorasiirto yhteyspäiväkirja"_s);
    EXPECT_TRUE(text.contains(u"Veroprosenttien haku - 2 kpl."_s));
    EXPECT_TRUE(readOnly);
    window.close();
}

TEST_F(InputWindows, TheDirectTransferWindowPlacesTheLastCardsAndRetrievesAgain) {
    HttpsTestServer server;
    useRelay(server);
    ui::ScriptedPrompts prompts;
    in::VerokorttienHaku window;
    window.Form_Load();
    EXPECT_EQ(window.cboVuosi->count(), 2);
    EXPECT_EQ(window.cboVuosi->currentText(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(window.vaSpread1->text(col::UusiPerus, 1), u"18  "_s);
    EXPECT_EQ(window.vaSpread1->text(col::UusiAlkPv, 1), u"01.02.2024"_s);  // the card's own year
    EXPECT_EQ(window.vaSpread1->text(col::SiirtoPv, 1),
              QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    const QString fresh = kx::test::cardRecord(QString::number(QDate::currentDate().year()),
                                               kx::test::kHetuB, u"9000"_s, u"11"_s, u"22"_s);
    server.enqueue(
        ScriptedResponse::text(200, ("<Status>Ok</Status>\n" + fresh + "\n").toLatin1()));
    window.cmdGetById->click();
    EXPECT_TRUE(window.vaSpread1->text(col::UusiPerus, 1).isEmpty());
    EXPECT_EQ(window.vaSpread1->text(col::UusiPerus, 2), u"11  "_s);
    picture(window, "VerokorttienHaku.png");
    EXPECT_EQ(kx::core::LueTiedostoAsetus(transferFile(), u"data_updated_to_db"_s), u"0"_s);
    window.cmdSave->click();
    EXPECT_EQ(perus(2), u"11"_s);
    EXPECT_EQ(kx::core::LueTiedostoAsetus(transferFile(), u"data_updated_to_db"_s), u"1"_s);
    EXPECT_TRUE(window.txtTransferLog->toPlainText().contains(
        u"Verokortit 1 kpl tallennettiin tietokantaan."_s));
    // No pending id: the retrieval says so and sends nothing.
    kx::core::TallennaTiedostoAsetus(transferFile(), u"retrieval_id"_s, QString());
    window.cmdGetById->click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Suorasiirtopyyntöä ei ole vielä tehty"_s));
    EXPECT_EQ(server.requests().size(), 1u);
    window.close();
}

// With no relay host set the fetches posted the user's name, password, the
// payer's ID and the employees' identity codes to "https:///katre/…"; now
// nothing leaves and the message names the settings row.
TEST_F(InputWindows, WithoutARelayHostTheFetchesSendNothingAndNameTheSetting) {
    HttpsTestServer server;
    useRelay(server);
    kx::runtime::HttpClientConfig config = kx::runtime::httpClientConfig();
    config.relayHost.clear();
    kx::runtime::setHttpClientConfig(config);
    in::TaxServiceSettings s = in::taxServiceSettings();
    s.testRelayHost.clear();
    in::setTaxServiceSettings(s);
    const struct {
        const char* account;
        QString refusal;
    } cases[] = {
        {"1111111-1", u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse se "
                      "kohtaan Asetukset › Verkkopalvelujen asetukset › Testivälityspalvelin."_s},
        {"7654321-2", u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse se "
                      "kohtaan Asetukset › Verkkopalvelujen asetukset › Välityspalvelin."_s},
    };
    for (const auto& c : cases) {
        kx::runtime::writeKatreAccount(kx::runtime::katreAccountFile(),
                                       {QString::fromLatin1(c.account), u"s"_s, true});
        ui::ScriptedPrompts prompts;
        in::VeroprosenttiHaku window;
        window.Form_Load();
        QTest::mouseClick(window.cmdGet, Qt::LeftButton);
        ASSERT_FALSE(prompts.shown().empty()) << c.account;
        EXPECT_EQ(prompts.last().prompt, c.refusal) << c.account;
        window.close();
    }
    {
        ui::ScriptedPrompts prompts;
        in::VerokorttienHaku window;
        window.Form_Load();
        window.chkTest->setChecked(false);
        prompts.answer(ui::answer::Yes);
        QTest::mouseClick(window.cmdGet, Qt::LeftButton);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().prompt, cases[1].refusal);
        window.close();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(InputWindows, TheRatesWindowListsTheCompaniesAndSavesTheSelectedOne) {
    const QString rates =
        u"[Palkanlaskenta laskentatiedot]\r\n\r\n[Vuosi 2025]\r\n\r\nPalkanmaksuvuosi;;2025\r\n"
        "Sairausvakuutusmaksu;;1,90\r\nPuhelinetu;;21,00\r\n"_s;
    kx::core::writeTextFile(folder.file(u"laskentatiedot2025.txt"_s), rates);
    kx::test::writeFileBytes(folder.file(u"Rikki.mdb"_s), "x");
    ui::ScriptedPrompts prompts;
    prompts.type(u"2025"_s);
    in::LaskentatietojenHaku window;
    window.setCompanyFiles({u"Rikki.mdb"_s, u"Palkat001.mdb"_s});
    window.Form_Load();
    EXPECT_EQ(window.cboYhtio->count(), 1);
    EXPECT_EQ(window.cboYhtio->currentText(), u"Palkka Oy"_s);
    EXPECT_EQ(window.cboTietokannat->currentText(), u"Palkat001.mdb"_s);
    EXPECT_FALSE(window.cboTietokannat->isEnabled());
    ASSERT_GE(prompts.shown().size(), 3u);
    EXPECT_TRUE(prompts.shown()[0].prompt.endsWith(u"Rikki.mdb"_s));
    EXPECT_EQ(window.vaSpread1->text(1, 2), u"Sairausvakuutusmaksu"_s);
    EXPECT_EQ(window.vaSpread1->text(3, 2), u"1,87"_s);
    EXPECT_EQ(window.vaSpread1->text(4, 2), u"1,90"_s);
    EXPECT_EQ(window.vaSpread1->text(4, 12), u"21,00"_s);
    EXPECT_TRUE(window.vaSpread1->isLocked(3, 2));
    EXPECT_FALSE(window.vaSpread1->isLocked(4, 2));
    picture(window, "LaskentatietojenHaku.png");
    prompts.clear();
    prompts.answer(ui::answer::Yes);  // the empty cells
    prompts.answer(ui::answer::Yes);  // the save
    window.cmdSave->click();
    EXPECT_EQ(window.vaSpread1->text(3, 2), u"1,90"_s);  // refreshed from the database
    EXPECT_EQ(window.vaSpread1->text(3, 12), u"21,00"_s);
    window.cmdHelp->click();
    EXPECT_TRUE(
        prompts.last().prompt.startsWith(u"LASKENTAAN VAIKUTTAVIEN LUKUJEN MUUTOS\r\n\r\n"_s));
}

// A year without a file of its own in the working folder: the window offers
// the rates the program ships for it, every row filled.
TEST_F(InputWindows, TheRatesWindowOffersTheShippedRatesOfAYearWithoutItsOwnFile) {
    ASSERT_FALSE(QFile::exists(folder.file(u"laskentatiedot2026.txt"_s)));
    ui::ScriptedPrompts prompts;
    prompts.type(u"2026"_s);
    in::LaskentatietojenHaku window;
    window.setCompanyFiles({u"Palkat001.mdb"_s});
    window.Form_Load();
    const char* const shipped[] = {"2026",  "1,91",  "71,72", "24,85", "7,30", "7,30",
                                   "0,89",  "0,31",  "0,88",  "1,11",  "8,80", "20,00",
                                   "0,55",  "25,00", "54,00", "13,50"};
    for (int row = 1; row <= 16; ++row)
        EXPECT_EQ(window.vaSpread1->text(4, row), QString::fromLatin1(shipped[row - 1])) << row;
    picture(window, "LaskentatietojenHaku2026.png");
}

TEST_F(InputWindows, TheMenuCommandsOpenTheirWindows) {
    kx::dispatch::resetOpeners();
    kx::dispatch::installDispatcher();
    in::registerPayrollInputWindows();
    const auto open = [](const QString& command) {
        kx::shell::CommandArguments args;
        args.otsikko = u"Verotiedot"_s;
        args.commandText = command;
        kx::dispatch::SuoritaToiminto(args);
    };
    const auto shown = [](const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
        return static_cast<QWidget*>(nullptr);
    };
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Cancel);
    open(u"FUNCTION=HAE_VEROKORTIT"_s);
    EXPECT_TRUE(prompts.shown().front().prompt.startsWith(
        u"Verokorttien suorasiirto on vanha toiminta."_s));
    ASSERT_TRUE(shown("VerokorttienHaku"));
    prompts.answer(ui::answer::Ok);
    open(u"FUNCTION=HAE_VEROKORTIT"_s);
    ASSERT_TRUE(shown("VeroprosenttiHaku"));
    QWidget* first = shown("VeroprosenttiHaku");
    open(u"FUNCTION=HAE_VEROPROSENTIT"_s);
    EXPECT_EQ(shown("VeroprosenttiHaku"), first);  // one instance
    kx::dispatch::findOpener(u"VeroprosenttiHaku"_s)->unload();
    kx::dispatch::findOpener(u"VerokorttienHaku"_s)->unload();
    QApplication::processEvents();
    EXPECT_TRUE(kx::dispatch::findOpener(u"LaskentatietojenHaku"_s));
    kx::dispatch::resetOpeners();
}
