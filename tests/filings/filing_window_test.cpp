// The filing window offscreen over a payroll company, the relay played by
// the loopback stand-in that decodes and validates every message: a batch
// sent, its status asked again as the relay operator, invalidated; the
// month's separate report shown, sent and listed; the settings kept.

#include "filings/filing_company.h"
#include "common/screenshot.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "filings/filing_openers.h"
#include "filings/transport/register_settings.h"
#include "filings/windows/PIlmoitusKatre.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/katre_account.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using kx::filings::PIlmoitusKatre;
namespace ui = kx::platform::ui;

// Parents come before the rows that point at them: pay 10 belongs to earner 1, and its breakdown
// row names pay 10 and pay type 1. The contact 'A & <B>' holds markup characters so that the
// escaping in the separate report can be checked. The pay of 3000 at 1.16 percent is the source of
// the 34,80 expected there.
const char* const kCompany[] = {
    "INSERT INTO Yhtio (Nimi, LYTunnus, Yhteyshenkilo, Puhelin, Vuosi, TELVakuutus, TELRaja) "
    "VALUES ('Palkka Oy', '1234567-1', 'A & <B>', '040 1234', 2024, '54-123', 60.57)",
    "INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa) "
    "VALUES (1, '1', 'Kuukausipalkka', 'RAHAPALKKA', 'KUUKAUSIPALKKA')",
    "INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Ammattikoodi) VALUES "
    "(1, 'Aalto Aino', '010190-123M', '41100')",
    "INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Kuukausi, ElmPerinta, Suorituslaji, "
    "Veromuoto, SotuMaksuPros, Brutto, Verollinen, VahEnnenEnnPid, Ennakonpidatys, Elakevakuutus, "
    "TyottVakuutus, AYJasenmaksu, MuuPidatys, Ajalta_pv1, Ajalta_Pv2, Kausi_pv1, Kausi_pv2) VALUES "
    "(10, 1, 'Aalto Aino', #3/28/2024#, 1, 'TYEL', '01', 'KIINTEÄ TULORAJA', 1.16, 3000, 3000, 0, "
    "600, 214.5, 26.7, 0, 0, #3/1/2024#, #3/31/2024#, #3/1/2024#, #3/31/2024#)",
    "INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Tulolaji, Kpl, Mk) VALUES "
    "(1, 10, 1, '201', 1, 3000)",
};

// Tests drive the real window by clicks and judge it by three things: the table cells, the prompts
// shown and the calls the relay recorded. Answers for the relay and for the prompts are queued
// before the click that uses them, and they are taken in the order queued. A click has done all
// its work when it returns, so the checks follow at once.
class FilingWindow : public FilingCompany {
  protected:
    // The account is on disk before a test builds its window, because loading reads it. Its user
    // 7654321-2 differs on purpose from the company's 1234567-1: the sender is then someone other
    // than the payer, and a mix-up of the two ids shows in the messages.
    void SetUp() override {
        makeCompany(kCompany);
        accountFile = runtime::katreAccountFile();
        runtime::writeKatreAccount(accountFile, {u"7654321-2"_s, u"salasana"_s, true, false});
    }
    // The window opened on the day; every certificate is found.
    void open(PIlmoitusKatre& window, QDate day) {
        // The hooks go in before Form_Load, which already picks the month and year from this day.
        // The day is captured by value because the window keeps the function after open() has
        // returned.
        window.today = [day] { return day; };
        window.viewer = [this](const QString& caption, const QString& text) {
            viewed << caption + u": "_s + text;
        };
        // Any certificate name counts as found, so the tests need no certificate files on the
        // machine.
        window.environment().certificateFound = [](const QString&) { return true; };
        window.Form_Load();
    }
    static QString cellOf(QTableWidget* table, int row, int column) {
        return filings::tableText(table, row, column);
    }
    // Overwrites the state text in column 1, from which the row commands read the delivery's
    // state. The table takes ownership of the new item and deletes the one it replaces.
    static void setCellState(PIlmoitusKatre& window, int row, const QString& state) {
        window.vaSpreadIlmoitukset->setItem(row, 1, new QTableWidgetItem(state));
    }

    QString accountFile;
    // One "caption: text" entry for each call of the viewer; it stays empty while nothing has been
    // shown.
    QStringList viewed;
};

// Follows one delivery through its states in a single window: unsent, 2 after sending, 3 after the
// status request, 6 after the invalidation. Each step relies on the state the step before it left
// in the table, so the steps cannot be reordered.
TEST_F(FilingWindow, BatchIsSentAskedAboutAgainAsTheOperatorAndInvalidated) {
    PIlmoitusKatre window;
    open(window, QDate(2024, 4, 10));
    // The choices come from the company's single pay: paid on 28.3.2024, payment number 1, period
    // from 1.3.2024.
    EXPECT_EQ(window.cboMaksupv->currentText(), u"28.3.2024"_s);
    EXPECT_EQ(window.cboMaksuera->currentText(), u"1"_s);
    EXPECT_EQ(window.cboPalkanmaksukausi[0]->currentText(), u"1.3.2024"_s);
    EXPECT_TRUE(window.optionTulolajit[0]->isChecked());  // no "Ilmoittamistapa" yet
    EXPECT_TRUE(window.CheckTallennaSalasana->isChecked());
    EXPECT_FALSE(window.Frame8->isVisible());
    EXPECT_TRUE(window.lblAsiointitapa[1]->isEnabled());  // another sender than the payer
    ASSERT_EQ(window.vaSpread5[2]->rowCount(), 1);
    EXPECT_EQ(cellOf(window.vaSpread5[2], 0, 5), u"Aalto Aino"_s);
    EXPECT_FALSE(window.cmdMitatoiPalkkailmoitus->isEnabled());
    // Opening the window already calls the relay, so later counts are taken relative to this
    // number and do not depend on how many calls the load makes.
    const size_t opened = relay.calls().size();  // the month's separate reports

    // Never sent: the status request has nothing to ask about.
    window.cmdTarkistaTila->click();
    EXPECT_EQ(prompts.last().prompt, u"Aineistoa ei ole vielä lähetetty tulorekisteriin."_s);
    // The refusal comes before any message is built: the count has not moved.
    EXPECT_EQ(relay.calls().size(), opened);

    relay.answer(relayStatusAnswer("2"));
    window.cmdLahetaPalkkailmoitus->click();
    // This is a copy of the recorded calls, and sent below refers into it.
    std::vector<RelayCall> calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 1);
    const RelayCall& sent = calls.back();
    EXPECT_EQ(sent.root, u"WageReportsRequestToIR"_s);
    EXPECT_EQ(sent.schemaProblems, QString()) << sent.xml.toStdString();
    QStringList names;
    for (const auto& [name, value] : sent.fields) names << name;
    // The lists are compared in order, so the sequence of the form fields is fixed here as well as
    // their names.
    EXPECT_EQ(names, (QStringList{u"username"_s, u"password"_s, u"serviceurl"_s, u"soapaction"_s,
                                  u"job_type"_s, u"client_version"_s, u"deliveryid"_s,
                                  u"deliverydatatype"_s, u"deliverydataowner"_s, u"xml"_s}));
    EXPECT_EQ(sent.field(u"soapaction"_s), "SendWageReports");
    // The id is built from the payment date and the payment number: 28.3.2024 and payment 1 give
    // 20240328_1, and the last number tells deliveries of the same payment apart.
    EXPECT_EQ(sent.field(u"deliveryid"_s), "20240328_1_1");
    EXPECT_EQ(sent.field(u"username"_s), "7654321-2");
    // The login is the account's user while the owner of the data is the company that pays.
    EXPECT_EQ(sent.field(u"deliverydataowner"_s), "1234567-1");
    EXPECT_EQ(cellOf(window.vaSpread5[2], 0, 0), u"20240328_1_1"_s);
    EXPECT_EQ(cellOf(window.vaSpread5[2], 0, 1), u"2 Käsittelyssä"_s);
    EXPECT_GT(window.vaSpread5[0]->rowCount(), 5);
    keepPicture(window, "katre_palkkatietoilmoitus.png", QSize(1280, 780));

    // In processing: no second send.
    window.cmdLahetaPalkkailmoitus->click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Ilmoitus on käsittelyssä."_s));
    EXPECT_EQ(relay.calls().size(), opened + 1);

    // Not found under the sender's references: once more as the relay operator.
    relay.answer(relayStatusAnswer("0", "<ErrorCode>WIS0420</ErrorCode><ErrorMessage>x</ErrorMessage>"));
    relay.answer(relayStatusAnswer("3"));
    // One click uses both queued answers: the "0" with WIS0420 makes the window ask again, and the
    // "3" answers that second request. With a single answer queued the second request would have
    // nothing meant for it.
    window.cmdTarkistaTila->click();
    // The assignment replaces the elements that sent refers to, so sent must not be read from here
    // on.
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 3);
    const RelayCall& first = calls[opened + 1];
    const RelayCall& again = calls[opened + 2];
    // The wire form carries no line breaks.
    for (const RelayCall* c : {&first, &again}) {
        EXPECT_EQ(c->root, u"StatusRequestToIR"_s);
        EXPECT_EQ(c->schemaProblems, QString());
        // Only the references inside the message change for the second request; the login stays
        // the account's own both times.
        EXPECT_EQ(c->field(u"username"_s), "7654321-2");
    }
    EXPECT_TRUE(first.xml.contains(u"<DeliveryDataSender><Type>1</Type><Code>7654321-2</Code>"_s));
    // The operator's code stands as both creator and sender in the repeated request, where the
    // first one carried the account's user as sender.
    EXPECT_TRUE(again.xml.contains(u"<DeliveryDataCreator><Type>1</Type><Code>0000000-0</Code>"_s));
    EXPECT_TRUE(again.xml.contains(u"<DeliveryDataSender><Type>1</Type><Code>0000000-0</Code>"_s));
    EXPECT_TRUE(window.txtTransferLog->toPlainText().contains(u" - - - -"_s));
    EXPECT_EQ(cellOf(window.vaSpread5[2], 0, 1), u"3 Voimassa"_s);
    // State 3 is what opens the invalidation; the button was disabled while the pay was unsent.
    EXPECT_TRUE(window.cmdMitatoiPalkkailmoitus->isEnabled());

    // The invalidation asks for confirmation first. Without this Ok in the queue the request is
    // not expected to go out.
    prompts.answer(ui::answer::Ok);
    relay.answer(relayStatusAnswer("3"));
    window.cmdMitatoiPalkkailmoitus->click();
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 4);
    EXPECT_EQ(calls.back().root, u"InvalidationRequestToIR"_s);
    EXPECT_EQ(calls.back().schemaProblems, QString());
    // The relay's "3" is the answer to the invalidation request, not the new state of the
    // delivery: the row turns to 6, and with it the button is disabled again.
    EXPECT_EQ(cellOf(window.vaSpread5[2], 0, 1), u"6 Mitätöity"_s);
    EXPECT_FALSE(window.cmdMitatoiPalkkailmoitus->isEnabled());
    EXPECT_TRUE(QFile::exists(folder.file(u"tulorekisteri.log"_s)));
}

// Builds the report first without sending, to look at its XML, and then sends it. A send makes two
// relay calls: the report itself and a fresh listing of the month.
TEST_F(FilingWindow, SeparateReportOfTheMonthIsShownSentAndListed) {
    PIlmoitusKatre window;
    open(window, QDate(2024, 4, 10));
    window.showTab(1);
    EXPECT_EQ(window.SSTab1->currentIndex(), 1);
    // The month offered is the one before the current day: 10 April 2024 gives 03 and 2024.
    EXPECT_EQ(window.cboKk->currentText(), u"03"_s);
    EXPECT_EQ(window.cboVuosi->currentText(), u"2024"_s);
    EXPECT_EQ(window.txtPalkatYht->text(), u"3000,00"_s);
    // 3000 x 1.16 / 100 = 34.80, shown with a decimal comma.
    EXPECT_EQ(window.txtSvMaksu->text(), u"34,80"_s);
    // With nothing to deduct the field is left empty and does not show 0,00.
    EXPECT_EQ(window.txtSvMaksuVahennys->text(), QString());
    EXPECT_FALSE(window.chkEiPalkkoja->isChecked());

    window.cmdMuodostaXmlEI->click();
    ASSERT_GT(window.vaSpread5[1]->rowCount(), 3);
    EXPECT_TRUE(window.LahetettavaXml.contains(u"<Name>A &amp; &lt;B&gt;</Name>"_s));
    // The same id comes back in the relay's listing and in the refusal at the end of the test.
    EXPECT_TRUE(window.LahetettavaXml.contains(u"<ReportId>2024-03-101-1</ReportId>"_s));
    const size_t before = relay.calls().size();

    prompts.answer(ui::answer::Ok);
    // The answer to the send, state 2. The listing queued after it says 3; swapping the two would
    // hand the listing to the send.
    relay.answer(relayStatusAnswer("2"));
    relay.answer(
        "<result><subscription_id>9</subscription_id><DeliveryId>2024-03-101-1</DeliveryId>"
        "<DeliveryDataStatus>3</DeliveryDataStatus><PaymentDate>2024-03-01</PaymentDate>"
        "<summary101>0</summary101><summary102>34.80</summary102><summary103>0.00</summary103>"
        "</result>");
    window.cmdLahetaErillisilmoitus->click();
    const std::vector<RelayCall> calls = relay.calls();
    ASSERT_EQ(calls.size(), before + 2);
    const RelayCall& sent = calls[before];
    EXPECT_EQ(sent.root, u"PayerSummaryReportRequestToIR"_s);
    EXPECT_EQ(sent.schemaProblems, QString()) << sent.xml.toStdString();
    EXPECT_EQ(sent.field(u"soapaction"_s), "SendPayerSummaryReport");
    EXPECT_TRUE(sent.xml.contains(u"<Name>A &amp; &lt;B&gt;</Name>"_s));
    EXPECT_EQ(calls[before + 1].field(u"job_type"_s), "getFromKXOhjelmatDb");
    // The listing is asked for by month alone, so it covers every report of March, not just the
    // one sent.
    EXPECT_EQ(calls[before + 1].field(u"deliveryid"_s), "2024-03");
    ASSERT_EQ(window.vaSpreadErillisilm->rowCount(), 1);
    // State 3 comes from the listing. Had the table been filled from the answer to the send, it
    // would show 2.
    EXPECT_EQ(cellOf(window.vaSpreadErillisilm, 0, 1), u"3 Voimassa"_s);
    EXPECT_TRUE(window.cmdMitatoiErillisilmoitus->isEnabled());
    keepPicture(window, "katre_erillisilmoitus.png", QSize(1280, 780));

    // A valid report of the month stops a new one.
    window.cmdLahetaErillisilmoitus->click();
    EXPECT_EQ(prompts.last().prompt,
              u"Erillisilmoituksen 2024-03-101-1 tila on: 3 Voimassa.\r\n\r\nUutta "
              "erillisilmoitusta ei voi lähettää."_s);
    // The check reads the listed state and stops before the relay, so nothing is queued for this
    // click.
    EXPECT_EQ(relay.calls().size(), before + 2);
}

// Covers the turn of the year, the commands that need a built message, and what is on disk after
// closing.
TEST_F(FilingWindow, OpeningInJanuaryCopyingAndClosingKeepTheSettings) {
    QApplication::clipboard()->setText(u"user's own"_s);
    // Added to the account file after SetUp wrote it and before the window reads it. The value 1
    // selects the second option; the first test shows that a missing entry selects the first.
    core::TallennaTiedostoAsetus(accountFile, u"Ilmoittamistapa"_s, u"1"_s);
    PIlmoitusKatre window;
    open(window, QDate(2025, 1, 5));
    EXPECT_TRUE(window.optionTulolajit[1]->isChecked());
    // The month before January 2025 is December of the year before, so the year has to step back
    // too.
    EXPECT_EQ(window.cboKk->currentText(), u"12"_s);
    EXPECT_EQ(window.cboVuosi->currentText(), u"2024"_s);
    window.cmdCopyToC[0]->click();
    EXPECT_EQ(prompts.last().prompt, u"Luo ensin lähetettävä ilmoitus"_s);
    // A copy with nothing to copy must leave the clipboard as the user had it, not empty it.
    EXPECT_EQ(QApplication::clipboard()->text(), u"user's own"_s);
    window.cmdNaytaXml[1]->click();
    EXPECT_TRUE(viewed.isEmpty());
    window.cmdMuodostaXML->click();
    window.cmdNaytaXml[0]->click();
    // Exactly one entry: the earlier press on the other button, before any message was built,
    // added none.
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed.first().startsWith(
        u"Tulorekisteriin lähetettävä ilmoitus (XML): <wrtir:WageReportsRequestToIR"_s));

    window.optionTulolajit[0]->setChecked(true);
    window.CheckTallennaSalasana->setChecked(false);
    window.Text0[1]->setText(u"1234567-1"_s);
    // The three changes above live in the widgets; the file is read back after the window has
    // closed.
    window.close();
    EXPECT_EQ(core::LueTiedostoAsetus(accountFile, u"Ilmoittamistapa"_s), u"0"_s);
    const runtime::KatreAccount account = runtime::readKatreAccount(accountFile);
    EXPECT_EQ(account.user, u"1234567-1"_s);
    // SetUp stored a password, so clearing the box has to remove the saved one, not merely skip
    // writing a new one.
    EXPECT_EQ(account.password, QString());
}

// The pay already carries the reference of the second delivery, 20240328_1_2, while the relay
// lists both that one and an older, invalidated 20240328_1_1. The row commands act on the table's
// current row.
TEST_F(FilingWindow, SentReportsListAndItsPopUpCommands) {
    {
        // The block ends the test's own use of the database before the window loads, so the window
        // finds the pay already marked as sent and valid.
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        database.execute(u"UPDATE Palkat SET TRviite = '20240328_1_2', TRtila = '3'"_s);
    }
    PIlmoitusKatre window;
    open(window, QDate(2024, 4, 10));
    const size_t opened = relay.calls().size();
    relay.answer(
        "<rows><row><DeliveryId>20240328_1_1</DeliveryId><DeliveryDataStatus>6</DeliveryDataStatus>"
        "<DeliveryDataType>100</DeliveryDataType><PaymentDate>2024-03-28</PaymentDate></row>"
        "<row><DeliveryId>20240328_1_2</DeliveryId><DeliveryDataStatus>3</DeliveryDataStatus>"
        "<DeliveryDataType>100</DeliveryDataType><PaymentDate>2024-03-28</PaymentDate></row></rows>");
    window.cmdHaeIlmoitukset->click();
    ASSERT_EQ(relay.calls().size(), opened + 1);
    // The percent sign is a wildcard in place of the last number: all deliveries of payment 1 on
    // that date are asked for.
    EXPECT_EQ(relay.calls().back().field(u"deliveryid"_s), "20240328_1_%");
    ASSERT_EQ(window.vaSpreadIlmoitukset->rowCount(), 2);
    // The latest delivery comes first, although the relay gave it second; row 1 is therefore the
    // invalidated one.
    EXPECT_EQ(cellOf(window.vaSpreadIlmoitukset, 0, 0), u"20240328_1_2"_s);
    EXPECT_EQ(cellOf(window.vaSpreadIlmoitukset, 1, 1), u"6 Mitätöity"_s);

    // No active row: the row commands do nothing.
    window.vaSpreadIlmoitukset->setCurrentCell(-1, -1);
    window.mnuInvalidate2_Click();
    window.mnuNayta2_Click();
    EXPECT_EQ(relay.calls().size(), opened + 1);

    // An invalidated delivery cannot be invalidated again.
    window.vaSpreadIlmoitukset->setCurrentCell(1, 0);
    window.mnuInvalidate2_Click();
    EXPECT_EQ(prompts.last().prompt,
              u"Tila: 6 Mitätöity. Vain voimassaolevan ilmoituksen voi mitätöidä."_s);
    EXPECT_EQ(relay.calls().size(), opened + 1);

    // A stored report fetched and shown.
    relay.answer("<wrtir:WageReportsRequestToIR xmlns:wrtir=\"urn:w\"><DeliveryData><Timestamp>"
                 "2024-03-28T10:00:00Z</Timestamp></DeliveryData></wrtir:WageReportsRequestToIR>");
    window.mnuNayta2_Click();
    EXPECT_EQ(relay.calls().back().field(u"job_type"_s), "getXMLFromKXOhjelmatDb");
    // Row 1 is still the current row from the step before, hence the id ending in _1.
    EXPECT_EQ(relay.calls().back().field(u"deliveryid"_s), "20240328_1_1");
    // The stored answer has no line breaks; the window puts each element on its own line before
    // showing it.
    EXPECT_TRUE(window.LahetettavaXml.contains(u"<DeliveryData>\r\n<Timestamp>"_s));
    // Of all the elements just the Timestamp holds a value, and it alone gets a row.
    ASSERT_EQ(window.vaSpread5[0]->rowCount(), 1);
    EXPECT_EQ(cellOf(window.vaSpread5[0], 0, 1), u"2024-03-28T10:00:00Z"_s);

    // Status of a listed delivery: the pays are not touched.
    window.vaSpreadIlmoitukset->setCurrentCell(0, 0);
    prompts.answer(ui::answer::Ok);
    relay.answer(relayStatusAnswer("5"));
    window.mnuTarkistaTila2_Click();
    EXPECT_EQ(relay.calls().back().root, u"StatusRequestToIR"_s);
    EXPECT_EQ(cellOf(window.vaSpreadIlmoitukset, 0, 1), u"5 Hylätty käsittelyssä"_s);
    {
        // A second valid pay under another id. If the invalidation updated pays without regard to
        // the id, this one would change too.
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        database.execute(u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, TRviite, "
                         "TRtila) VALUES (20, 1, #3/28/2024#, 2, '20240328_2_1', '3')"_s);
    }
    // Invalidating a valid listed delivery changes only the pays of that id.
    setCellState(window, 0, u"3 Voimassa"_s);
    prompts.answer(ui::answer::Ok);
    relay.answer(relayStatusAnswer("3"));
    window.mnuInvalidate2_Click();
    EXPECT_EQ(relay.calls().back().root, u"InvalidationRequestToIR"_s);
    EXPECT_EQ(relay.calls().back().schemaProblems, QString());
    EXPECT_EQ(cellOf(window.vaSpreadIlmoitukset, 0, 1), u"6 Mitätöity"_s);
    platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
    QStringList states;
    for (platform::db::Recordset rs = database.openRecordset(
             u"SELECT TRtila FROM Palkat ORDER BY PalkkaId"_s, platform::db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        states << rs.text(0);
    // In order of PalkkaId: pay 10 had the invalidated id and is now 6, pay 20 keeps its 3.
    EXPECT_EQ(states, (QStringList{u"6"_s, u"3"_s}));

    // The connection test.
    window.cmdEcho->click();
    EXPECT_EQ(relay.calls().back().root, u"Echo"_s);
    EXPECT_EQ(relay.calls().back().schemaProblems, QString());
    EXPECT_EQ(relay.calls().back().field(u"deliverydatatype"_s), "001");
}

// The opener builds the window itself, so the day, viewer and certificate hooks of open() are not
// set here, and nothing that hangs on the current day is checked.
TEST_F(FilingWindow, TheCommandsOpenOneWindowOnTheirTabOrNoneWhenRefused) {
    filings::registerFilingWindows();
    const dispatch::Opener* opener = dispatch::findOpener(u"PIlmoitusKatre"_s);
    ASSERT_NE(opener, nullptr);
    const auto windows = [] {
        QList<PIlmoitusKatre*> found;
        // The application's list also holds hidden windows and those of other classes, hence the
        // cast and the visibility test. It is read anew at every call.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<PIlmoitusKatre*>(w); k && k->isVisible()) found << k;
        return found;
    };
    dispatch::OpenRequest request;
    request.target = u"PIlmoitusKatre"_s;
    request.tab = 1;  // "FUNCTION=KATRE-ERI"
    EXPECT_FALSE(opener->open(request).latausKeskeytetty);
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().first()->SSTab1->currentIndex(), 1);
    request.tab = 0;  // "FUNCTION=KATRE" while it is open: the same window
    opener->open(request);
    // Still one window: the second request switched the tab of the open one from 1 to 0.
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().first()->SSTab1->currentIndex(), 0);
    opener->unload();
    // Lets queued events run before the windows are counted.
    QApplication::processEvents();
    EXPECT_TRUE(windows().isEmpty());

    // No pays from the company's year on: No to the question unloads it.
    {
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        // The only pay is from 2024, so from 2030 on there is nothing to find.
        database.execute(u"UPDATE Yhtio SET Vuosi = 2030"_s);
    }
    prompts.clear();
    prompts.answer(ui::answer::No);
    // True here means that the load was broken off, and the window must not remain on the screen.
    EXPECT_TRUE(opener->open(request).latausKeskeytetty);
    QApplication::processEvents();
    EXPECT_TRUE(windows().isEmpty());
    bool asked = false;
    // The whole list of prompts is searched, so another prompt before or after this one does not
    // upset the test.
    for (const auto& shown : prompts.shown())
        asked = asked || (shown.prompt.startsWith(u"Palkkoje ei löydy. Syy voi olla yhtiötiedoissa "
                                                  "merkitty vuosiluku 2030"_s) &&
                          shown.title == u"Tulorekisteri - palkkatietoilmoitus"_s);
    EXPECT_TRUE(asked);
    // The registered openers outlive the window and this fixture, so they are dropped for the
    // tests that follow.
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
