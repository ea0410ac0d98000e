// The two batch windows offscreen: what they show after opening, the marks
// and totals of the batch invoicing window, the shared boxes, and the sales
// frame by the company's setting.

#include "invoicing/contracts/contract_windows.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/command_table.h"
#include "dispatch/openers.h"
#include "invoicing/contracts/Laskujen_muodostus.h"
#include "invoicing/contracts/Laskutustiedot.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/contracts/batch_parameters.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include "common/typing.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kx::invoicing;
using kx::platform::Money;

namespace {

class ContractWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::resetContext();
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        kx::core::OhjelmaKoodi = "SOPIM";
        kx::core::TyoKansio = folder.path();
        kx::core::IkkunaTiedosto = folder.file("kx4700_test.wnd");
        kx::core::TietokantaTyyppi = 0;
        kx::core::TietokantaPolku = folder.file("Sopimuslaskut001.mdb");
        kx::platform::db::Database db =
            kx::platform::db::Database::create(kx::core::TietokantaPolku);
        const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
        kx::platform::db::runJetScript(
            db, QString::fromUtf8(kx::test::readFileBytes(schemas.filePath("SOPIM.sql"))),
            "SOPIM.sql", schemas.path());
        for (const char* sql :
             {"INSERT INTO Yhtio (Nimi, ALV_Laskenta) VALUES ('Sopimus Oy', '1')",
              "INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Alfa Oy')",
              "INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (2, 'Beeta Oy')",
              "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks_hinta) VALUES ('A', 'Jäsenmaksu', 10)",
              "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks_hinta) VALUES ('B', 'Lehti', 5)",
              "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks_hinta) VALUES ('C', 'Kerho', 2)",
              "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Maara, Al_veroton, "
              "Yhteensa) "
              "VALUES (1, 1, 'A', 'Jäsenmaksu', 1, 10, 10)",
              "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Maara, Al_veroton, "
              "Yhteensa) "
              "VALUES (1, 2, 'B', 'Lehti', 1, 5, 5.5)",
              "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Maara, Al_veroton, "
              "Yhteensa) "
              "VALUES (1, 3, 'C', 'Kerho', 1, 2, 2.25)",
              "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Maara, Al_veroton, "
              "Yhteensa) "
              "VALUES (2, 1, 'A', 'Jäsenmaksu', 1, 10, 10)"})
            db.execute(QString::fromUtf8(sql));
        db.close();
    }
    void TearDown() override { kx::core::resetContext(); }
    QString total(kx::platform::grid::SpreadGrid* g, int row) { return g->text(4, row); }

    kx::test::TempFolder folder;
    kx::platform::ui::ScriptedPrompts prompts;
};

TEST_F(ContractWindows, BatchWindowMarksEveryRowAndKeepsCustomerTotals) {
    auto* w = new Laskujen_muodostus;
    ASSERT_TRUE(w->open());
    kx::platform::grid::SpreadGrid* grid = w->vaSpread1;
    kx::platform::grid::SpreadGrid* fees = w->vaSpread2;
    ASSERT_EQ(fees->rowCount(), 3);
    ASSERT_EQ(grid->rowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(fees->value(1, r), "1");
        EXPECT_EQ(fees->value(2, r), "0");
    }
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(grid->value(5, r), "1");
        EXPECT_EQ(grid->value(6, r), "0");
    }
    EXPECT_EQ(total(grid, 1), gridAmountText(Money::fromRaw(177500)));  // 10 + 5.50 + 2.25
    EXPECT_EQ(total(grid, 4), gridAmountText(Money::fromUnits(10)));
    // Clearing "Laskutetaan" of fee type A clears its rows and lowers both totals.
    fees->setText(1, 1, "0");
    EXPECT_EQ(grid->value(5, 1), "0");
    EXPECT_EQ(grid->value(5, 4), "0");
    EXPECT_EQ(total(grid, 1), gridAmountText(Money::fromRaw(77500)));
    EXPECT_EQ(total(grid, 4), gridAmountText(Money()));
    fees->setText(1, 1, "1");
    EXPECT_EQ(total(grid, 1), gridAmountText(Money::fromRaw(177500)));
    // "Poistetaan" follows onto column 6 and leaves the totals.
    fees->setText(2, 2, "1");
    EXPECT_EQ(grid->value(6, 2), "1");
    EXPECT_EQ(total(grid, 1), gridAmountText(Money::fromRaw(177500)));
    // Clearing the first row of the customer with three rows.
    grid->setText(5, 1, "0");
    EXPECT_EQ(total(grid, 1), gridAmountText(Money::fromRaw(77500)));
    // Choosing a group reloads and resets every mark.
    w->HaeAsiakkaat();
    EXPECT_EQ(grid->value(5, 1), "1");
    EXPECT_EQ(grid->value(6, 2), "0");
    w->close();
}

// Both invoices of a membership run once took the window's term where the
// members had their own: the window's term is the run's, and the window says
// so by the box and in the run's confirmation.
TEST_F(ContractWindows, TheBatchTellsThatItsTermGoesToEveryInvoice) {
    {
        kx::platform::db::Database db = kx::platform::db::Database::open(kx::core::TietokantaPolku);
        db.execute("UPDATE Asiakk SET Maksuehto = '14 pv netto'");
        db.close();
    }
    auto* w = new Laskujen_muodostus;
    ASSERT_TRUE(w->open());
    ASSERT_TRUE(kx::test::activate(*w));
    auto* note = w->findChild<QLabel*>("lblMaksuehtoOhje");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("omaa maksuehtoa ei käytetä")) << note->text().toStdString();
    kx::test::click(w->Frame1->box(2));
    w->Frame1->box(2)->selectAll();
    kx::test::typeText("30 pv netto\t");
    kx::test::click(w->Frame1->box(5));
    w->Frame1->box(5)->selectAll();
    kx::test::typeText("Syksy 2026\t");
    prompts.answer(kx::platform::ui::answer::Ok);
    kx::test::click(w->Command1);
    bool told = false;
    for (const auto& shown : prompts.shown())
        told = told || shown.prompt.contains("Maksuehto kaikille laskuille: 30 pv netto");
    EXPECT_TRUE(told);
    kx::platform::db::Database db = kx::platform::db::Database::open(kx::core::TietokantaPolku);
    auto rs = db.openRecordset("SELECT COUNT(*) FROM Laskut WHERE Maksuehto = '30 pv netto'",
                               kx::platform::db::RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toInt(), 2);
    w->close();
}

TEST_F(ContractWindows, TheBoxesCarryOverBetweenTheWindows) {
    auto* batch = new Laskujen_muodostus;
    ASSERT_TRUE(batch->open());
    EXPECT_EQ(batch->Frame1->box(0)->text(), "1001");
    batch->Frame1->setBox(2, "14 pv netto");
    batch->Frame1->setBox(4, "Jäsenmaksu 2026");
    batch->Frame1->setBox(5, "Kevät 2026");
    batch->Frame1->setBox(6, "8");
    batch->close();
    auto* billing = new Laskutustiedot;
    ASSERT_TRUE(billing->open());
    EXPECT_EQ(billing->Frame6->box(2)->text(), "14 pv netto");
    EXPECT_EQ(billing->Frame6->box(4)->text(), "Jäsenmaksu 2026");
    EXPECT_EQ(billing->Frame6->box(5)->text(), "Kevät 2026");
    EXPECT_EQ(billing->Frame6->box(6)->text(), "8");
    // The due date follows the invoice date and the term.
    billing->Frame6->setBox(1, "20.12.2024");
    billing->Frame6->updateDueDate();
    EXPECT_EQ(billing->Frame6->box(3)->text(), "3.1.2025");
    billing->close();
}

// The invoice date box of the batch emptied a refused date and let the focus
// move on. A short date is completed and sets the due date; a refused one is
// told and kept, with the focus, to be corrected. A click selects what the
// box holds, so the typed date replaces it.
TEST_F(ContractWindows, TheInvoiceDateTypedShortIsCompletedAndARefusedOneIsKeptWithTheFocus) {
    kx::core::resetDateEntryReference();
    auto* w = new Laskujen_muodostus;
    ASSERT_TRUE(w->open());
    ASSERT_TRUE(kx::test::activate(*w));
    w->Frame1->setBox(2, "14 pv netto");
    const int year = QDate::currentDate().year();
    const struct {
        const char* typed;
        QString shown;
        bool refused;
    } cases[] = {{"1.12.", QString("1.12.%1").arg(year), false},
                 {"32.12.", "32.12.", true},
                 {"0212", QString("2.12.%1").arg(year), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        kx::test::click(w->Frame1->box(1));
        kx::test::typeText(QString::fromLatin1(c.typed) + "\t");
        QApplication::processEvents();
        EXPECT_EQ(w->Frame1->box(1)->text(), c.shown);
        EXPECT_EQ(QApplication::focusWidget() == w->Frame1->box(1), c.refused)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(!prompts.shown().empty() &&
                      prompts.last().prompt == QString("Päiväys %1 virheellinen.").arg(c.typed),
                  c.refused)
            << (prompts.shown().empty() ? std::string() : prompts.last().prompt.toStdString());
        if (!c.refused)
            EXPECT_EQ(w->Frame1->box(3)->text(),
                      QDate::fromString(c.shown, "d.M.yyyy").addDays(14).toString("d.M.yyyy"));
    }
    w->close();
}

// The first opening in a company takes the payment term and the penalty
// interest from the company record; what the windows remembered wins later.
TEST_F(ContractWindows, AFirstOpeningTakesTheCompanysTermAndInterest) {
    {
        kx::platform::db::Database db = kx::platform::db::Database::open(kx::core::TietokantaPolku);
        db.execute("UPDATE Yhtio SET Maksuehto = '30 pv netto', Viivastyskorko = 9");
        db.close();
    }
    auto* billing = new Laskutustiedot;
    ASSERT_TRUE(billing->open());
    EXPECT_EQ(billing->Frame6->box(2)->text(), "30 pv netto");
    EXPECT_EQ(billing->Frame6->box(6)->text(), "9");
    billing->Frame6->setBox(2, "7 pv netto");
    billing->Frame6->setBox(6, "11");
    billing->close();
    auto* batch = new Laskujen_muodostus;
    ASSERT_TRUE(batch->open());
    EXPECT_EQ(batch->Frame1->box(2)->text(), "7 pv netto");
    EXPECT_EQ(batch->Frame1->box(6)->text(), "11");
    batch->close();
}

TEST_F(ContractWindows, TheSalesFrameShowsByTheCompanySettingOnly) {
    auto* off = new Laskutustiedot;
    ASSERT_TRUE(off->open());
    EXPECT_FALSE(off->FrameVexmo->isVisible());
    EXPECT_EQ(off->vaSpread1->rowCount(), 4);
    off->close();
    kx::core::TallennaTiedostoAsetus(kx::core::TyoPolku(batchSettingsFile()), "Myyntiseuranta",
                                     "1");
    auto* on = new Laskutustiedot;
    ASSERT_TRUE(on->open());
    EXPECT_TRUE(on->FrameVexmo->isVisible());
    on->close();
}

TEST(BatchBoxes, DueDateAndTermDays) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(termDays("14 pv netto"), 14);
    EXPECT_EQ(termDays("netto"), 0);
    EXPECT_EQ(dueDateText("20.12.2024", "14 pv netto"), "3.1.2025");
    EXPECT_EQ(dueDateText("20.12.2024", "heti"), "20.12.2024");
    EXPECT_FALSE(dueDateText("32.12.2024", "14").has_value());
}

// The interest box took any text and the term box read a date typed there
// ("8.1.2027") as an 8-day term. Each box refuses what its type is not,
// and takes every term and rate a person writes.
TEST(BatchBoxes, TheInterestIsANumberAndTheTermNoDate) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    const struct {
        int box;
        const char* typed;
        bool refused;
    } cases[] = {
        {6, "Tammikuu", true},
        {6, "11,5", false},
        {6, "8", false},
        {6, "", false},
        {6, "7,5 %", false},  // a percent sign after the number, as every amount field takes it
        {2, "8.1.2027", true},
        {2, "14", false},
        {2, "14 pv netto", false},
        {2, "30 pv netto, 14 pv -2 %", false},
        {2, "heti", false},
        {2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(!kx::invoicing::boxRefusal(c.box, QString::fromUtf8(c.typed)).isEmpty(),
                  c.refused);
    }
    QString why;
    BatchBoxes b;
    b.text = {"1001", "20.12.2024", "8.1.2027", "28.12.2024", "", "Joulukuu", ""};
    EXPECT_FALSE(parseBatchBoxes(b, BatchWindow::Vesilaskut, &why).has_value());
    EXPECT_TRUE(why.startsWith("Tarkista kohta 'Maksuehto': '8.1.2027' on päivämäärä"))
        << why.toStdString();
}

}  // namespace

namespace {

// The menu commands of the contract kinds reach the two windows.
TEST(ContractCommands, TheMenusOfTheContractKindsOpenTheWindows) {
    kx::invoicing::registerContractWindows();
    struct Case {
        QString command, kind, target;
    };
    for (const Case& c : {Case{"LASKUTUSTIETOJENMUODOSTUS", "SOPIM", "Laskutustiedot"},
                          Case{"LASKUJENMUODOSTUS", "SOPIM", "Laskujen_muodostus"},
                          Case{"LASKUJENMUODOSTUS", "JASEN", "Laskujen_muodostus"},
                          Case{"LASKUTUSTIETOJENMUODOSTUS", "JASEN", "Laskutustiedot"},
                          Case{"LASKUJENMUODOSTUS", "VESIL", "Vesilaskut"}}) {
        SCOPED_TRACE((c.command + " " + c.kind).toStdString());
        const kx::dispatch::Classification k =
            kx::dispatch::classifyCommand({c.command, "x", "FI", c.kind});
        EXPECT_EQ(k.target, c.target);
    }
    EXPECT_NE(kx::dispatch::findOpener("Laskutustiedot"), nullptr);
    EXPECT_NE(kx::dispatch::findOpener("Laskujen_muodostus"), nullptr);
    for (const QString kind : {"SOPIM", "JASEN"}) {
        const QString menu =
            kx::core::readTextFile(kx::test::dataPath("menus/" + kind + "/Menu1.txt"));
        EXPECT_TRUE(menu.contains("    LASKUJENMUODOSTUS")) << kind.toStdString();
    }
    // Both kinds add their standing billing rows in the billing-data window.
    for (const QString kind : {"SOPIM", "JASEN"})
        EXPECT_TRUE(
            kx::core::readTextFile(kx::test::dataPath("menus/" + kind + "/Menu1.txt"))
                .contains("Laskutustietojen ja laskujen muodostus\r\n    LASKUTUSTIETOJENMUODOSTUS"))
            << kind.toStdString();
    kx::dispatch::resetOpeners();
}

}  // namespace

namespace {

TEST_F(ContractWindows, BillingWindowListsUsedFeeTypesAndFillsTheForecast) {
    {
        // A company whose customer groups count no billing period: the
        // starter's "3 KK LASKUTUSJAKSO" and the like go.
        kx::platform::db::Database db = kx::platform::db::Database::open(kx::core::TietokantaPolku);
        db.execute("DELETE FROM Koodit WHERE KoodiNimi = 'ASIAKASRYHMA'");
        db.close();
    }
    auto* w = new Laskutustiedot;
    ASSERT_TRUE(w->open());
    // After opening: the fee types used in billing rows, none ticked.
    ASSERT_EQ(w->vaSpread2->rowCount(), 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w->vaSpread2->value(1, r), "0");
    EXPECT_EQ(w->vaSpread3->text(9, 1), gridAmountText(Money::fromUnits(27)));
    // A forecast with no counted group leaves the summary empty.
    prompts.type(QString("15.3.2024"));
    w->LaskeEnnuste();
    EXPECT_EQ(w->vaSpread3->rowCount(), 0);
    prompts.type(QString("31.12.2023"));
    prompts.clear();
    w->printSalesReport(0);
    // The report opens in its preview window under the report's caption.
    bool preview = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        preview = preview || (top->isVisible() && top->windowTitle().contains("Myyntiraportti"));
    EXPECT_TRUE(preview);
    // Only the start question was asked: no error and no not-built message.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, "Raportti alkaen");
    w->close();
}

}  // namespace

namespace {

TEST_F(ContractWindows, TheButtonsRunTheBatchAndTheDeletion) {
    auto* w = new Laskutustiedot;
    ASSERT_TRUE(w->open());
    w->Frame6->setBox(5, "Kesä 2026");
    w->Command7->click();  // the confirmation and the report take their defaults
    EXPECT_EQ(prompts.last().prompt, "Laskujen muodostus valmis. Muodostettiin 2 laskua.");
    EXPECT_EQ(w->Frame6->box(0)->text(), "1003");
    prompts.answer(kx::platform::ui::answer::Yes);
    w->Command6->click();
    EXPECT_EQ(prompts.last().prompt,
              "Laskuerän poisto valmis. Poistettiin 2 laskua ja 4 laskuriviä.");
    EXPECT_EQ(w->Frame6->box(0)->text(), "1001");
    w->close();
}

}  // namespace

namespace {

TEST_F(ContractWindows, AForecastFillsTwentyFourMonths) {
    {
        kx::platform::db::Database db = kx::platform::db::Database::open(kx::core::TietokantaPolku);
        db.execute("UPDATE Koodit SET KoodiTeksti = '3 KK' WHERE KoodiNimi = 'ASIAKASRYHMA'");
        db.execute("UPDATE Asiakk SET Asiakasryhma = '3 KK', Alkupvm = #01/01/2024#");
        db.execute("UPDATE Laskutusrivit SET Tuotekoodi = 'A-3', Paiva1 = #01/01/2024#");
        db.close();
    }
    auto* w = new Laskutustiedot;
    ASSERT_TRUE(w->open());
    prompts.type(QString("15.3.2024"));
    w->LaskeEnnuste();
    ASSERT_EQ(w->vaSpread3->rowCount(), 24);
    EXPECT_EQ(w->vaSpread3->text(1, 1), "1.3.2024");
    EXPECT_EQ(w->vaSpread3->text(1, 24), "1.2.2026");
    // Quarterly from January: April is due with every row (27.00 net, 4 pieces).
    EXPECT_EQ(w->vaSpread3->text(2, 2), gridAmountText(Money::fromUnits(27)));
    EXPECT_EQ(w->vaSpread3->text(5, 2), gridAmountText(Money::fromUnits(4)));
    EXPECT_EQ(w->vaSpread3->text(2, 1), gridAmountText(Money()));
    w->close();
}

}  // namespace

namespace {

// The search box of both batch windows, typed into: each letter searches on
// from the active row, F3 steps to the next match round from the top, and a
// leading number searches the customer numbers instead of the names.
struct SearchStep {
    const char* typed;  // characters for the search box, \b for Backspace
    bool f3;            // F3 after the typing
    int column;         // the active column afterwards
    const char* cell;   // what the active cell shows afterwards
};

const SearchStep kSearchSteps[] = {
    {"O", false, 2, "Alfa Oy"},  // the first name holding "O"
    {"y", false, 2, "Beeta Oy"},  // "Oy" searches on from Alfa
    {"", true, 2, "Alfa Oy"},    // round from the top
    {"", true, 2, "Beeta Oy"},
    {"\b\b2", false, 1, "2"},  // a number: the customer numbers
    {"\b1", false, 1, "1"},
    {"\bxyz", false, 1, "1"},  // no match leaves the active cell
};

void typeSearchSteps(QWidget& window, QLineEdit* search, kx::platform::grid::SpreadGrid* grid) {
    ASSERT_TRUE(kx::test::activate(window));
    kx::test::click(search);
    ASSERT_EQ(QApplication::focusWidget(), search);
    for (const SearchStep& step : kSearchSteps) {
        for (const char* c = step.typed; *c; ++c) {
            if (*c == '\b')
                kx::test::press(Qt::Key_Backspace);
            else
                kx::test::typeText(QString(QChar::fromLatin1(*c)));
        }
        if (step.f3) kx::test::press(Qt::Key_F3);
        SCOPED_TRACE(std::string("after typing \"") + step.typed + (step.f3 ? "\" and F3" : "\""));
        EXPECT_EQ(grid->activeColumn(), step.column);
        ASSERT_GT(grid->activeRow(), 0);
        EXPECT_EQ(grid->text(step.column, grid->activeRow()), step.cell);
    }
}

TEST_F(ContractWindows, TheSearchBoxFindsByNameOrNumberAndF3FindsTheNext) {
    {
        auto* w = new Laskujen_muodostus;
        ASSERT_TRUE(w->open());
        SCOPED_TRACE("Laskujen_muodostus");
        typeSearchSteps(*w, w->txtSearch, w->vaSpread1);
        w->close();
    }
    {
        auto* w = new Laskutustiedot;
        ASSERT_TRUE(w->open());
        SCOPED_TRACE("Laskutustiedot");
        typeSearchSteps(*w, w->txtSearch, w->vaSpread1);
        w->close();
    }
}

}  // namespace
