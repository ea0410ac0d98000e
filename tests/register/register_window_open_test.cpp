// Register windows opened from the menu on a company: the last record with
// its relations and rows, relation 2 by the invoice's customer, the modal
// twin adding a customer and handing its key back (and saving the record typed
// into it on an empty table), a window on an empty
// table, and the server kind.

#include "register_window_fixture.h"

#include "core/ini_settings.h"

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

TEST_F(RegisterWindowTest, TheMenuCommandOpensTheInvoicesOnTheLastWithRelationsAndRows) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(w->objectName(), "Main_sub");
    EXPECT_EQ(w->windowTitle(), "Laskut");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Alfa Oy");
    EXPECT_EQ(display(w, "KATUOSOITE", "R 1")->text(), "Alfatie 1");
    EXPECT_EQ(display(w, "NIMI", "R 2")->text(), "Alfa Varasto");
    auto* grid = w->grid1();
    ASSERT_TRUE(grid && grid->isVisibleTo(w));
    EXPECT_EQ(grid->lastDataRow(), 2);
    EXPECT_EQ(grid->text(3, 1), "Suunnittelu");
    EXPECT_EQ(grid->text(3, 2), "Asennus");
    EXPECT_FALSE(w->button("tallenna")->isVisible());
    EXPECT_FALSE(w->button("lista")->isVisible());
    EXPECT_TRUE(w->button("paivita")->isVisible());
    EXPECT_EQ(w->button("paivita")->toolTip(), "Maksusuorituksen kirjaus");
    // The order-handling button follows the company's setting, not its name.
    EXPECT_FALSE(w->cmdTilaustenkasittely->isVisible());
    // A move fills the relations of the record moved to.
    w->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5002");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Beta Oy");
    EXPECT_EQ(display(w, "NIMI", "R 2")->text(), "Beta Halli");
    EXPECT_EQ(grid->lastDataRow(), 0);
}

TEST_F(RegisterWindowTest, RelationTwoFindsOnlyTheInvoiceCustomersAddresses) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    // Address 2 belongs to customer 1002, not to the invoice's customer 1001.
    field(w, "ToimitusOsNro")->setText("2");
    w->HaeRelaatioTiedot2();
    EXPECT_EQ(display(w, "NIMI", "R 2")->text(), "");
    field(w, "As_nro")->setText("1002");
    w->HaeRelaatioTiedot2();
    EXPECT_EQ(display(w, "NIMI", "R 2")->text(), "Beta Halli");
    field(w, "As_nro")->setText("x");  // no number: the fill ends, the fields stay
    field(w, "ToimitusOsNro")->setText("1");
    w->HaeRelaatioTiedot2();
    EXPECT_EQ(display(w, "NIMI", "R 2")->text(), "Beta Halli");
}

TEST_F(RegisterWindowTest, TheAddButtonAddsACustomerInTheTwinAndTakesItsKeyBack) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    QPointer<reg::RegisterWindow> twin;
    QString twinKey;
    bool twinWasModal = false;
    QTimer::singleShot(0, [&] {
        twin = reg::lastOpenedRegisterWindow();
        ASSERT_TRUE(twin);
        twinWasModal = twin->isModal() && twin->objectName() == "Main_sub2";
        twinKey = text(twin, "Text1", 0)->text();
        type(text(twin, "Text1", 1), "Gamma Oy");
        twin->close();  // saves and hides: the opener takes it from there
    });
    w->findChild<QToolButton*>("Command2")->click();
    EXPECT_TRUE(twinWasModal) << messages().join("\n").toStdString();
    EXPECT_EQ(twinKey, "1004");
    EXPECT_EQ(field(w, "As_nro")->text(), "1004");
    EXPECT_TRUE(platform::DataControl::dataChanged(field(w, "As_nro")));
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Gamma Oy");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(twin.isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1004 AND Nimi = 'Gamma Oy'"), 1);
}

TEST_F(RegisterWindowTest, AWindowOnAnEmptyTableShowsAnUnsavedNewRecord) {
    ASSERT_TRUE(useCompany(Engine::SQLite, false));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 0);  // nothing written yet
    type(text(w, "Text1", 1), "Ensimmäinen Oy");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1001"), 1);
    // The new-record command then gives the next key.
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    // Shown, not written, until typed into.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 1);
}

TEST_F(RegisterWindowTest, TheModalTwinOnAnEmptyTableSavesTheRecordTypedAtTheClose) {
    ASSERT_TRUE(useCompany(Engine::SQLite, false));
    dispatch::LomakeMaarittely = "ASIAKK.FLD";
    // Closed untouched, the twin on an empty table writes nothing.
    QTimer::singleShot(0, [] { reg::lastOpenedRegisterWindow()->close(); });
    reg::AvaaLomake(1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 0);
    // Typed into, it saves the new record at the close.
    QString key;
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        ASSERT_TRUE(twin);
        key = text(twin, "Text1", 0)->text();
        type(text(twin, "Text1", 1), "Ensimmäinen Oy");
        twin->close();
    });
    reg::AvaaLomake(1);
    EXPECT_EQ(key, "1001");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1001 AND Nimi = 'Ensimmäinen Oy'"),
              1);
}

TEST_F(RegisterWindowTest, OnTheServerTheWindowOpensOnTheLargestKeyAndAddsThroughLisaaTietue) {
    if (!useCompany(Engine::MariaDB)) GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    EXPECT_EQ(w->Data1.recordset().recordCount(), 1);
    w->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1004");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1004"), 1);
    // The record check runs on the server too.
    type(field(w, "Asiakasnum"), "12a");
    w->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(messages().last(), "Numerotieto 'Asiakasnumero' on virheellinen.");
    EXPECT_EQ(field(w, "Asiakasnum")->text(), "12a");
}

TEST_F(RegisterWindowTest, TheOrderHandlingButtonFollowsTheCompanysSetting) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    core::TallennaAsetus(core::IniTiedosto, "Tilaustenkasittely", "Testi Oy", "1");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->state.YhtionNimi, "Testi Oy");
    EXPECT_TRUE(w->cmdTilaustenkasittely->isVisibleTo(w));
    // "1" reads as the maker's class: a click opens the maker's menu.
    QStringList captions;
    onWindow("MnuPopUp", [&captions](QWidget* menu) {
        for (QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
        menu->close();
    });
    prompts().clear();
    w->cmdTilaustenkasittely->click();
    expectAllWindowsHandled();
    EXPECT_EQ(captions.value(0), "KX-ohjelmien palvelulaskujen muodostus");
    EXPECT_EQ(captions.size(), 8);
    EXPECT_TRUE(messages().isEmpty());
    // The customers' window never shows it.
    reg::RegisterWindow* customers = open("Asiakkaat");
    ASSERT_TRUE(customers);
    EXPECT_FALSE(customers->cmdTilaustenkasittely->isVisibleTo(customers));
    // The twin on the invoices follows the same setting.
    dispatch::LomakeMaarittely = "LASKUT.FLD";
    bool twinShows = false;
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        twinShows = twin->cmdTilaustenkasittely->isVisibleTo(twin);
        runtime::setTag(twin, "Suljetaan");
        twin->hide();
    });
    reg::AvaaLomake(1);
    EXPECT_TRUE(twinShows);
}

TEST_F(RegisterWindowTest, AModelessWindowOpenedFalseIsPositionedByTheCriterion) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    dispatch::LomakeMaarittely = "ASIAKK.FLD";
    reg::AvaaLomake(0, QString("Nimi = 'Beta Oy'"));
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "Main_sub");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    EXPECT_EQ(display(w, "x", "R 1"), nullptr);
    // The record is not the last: it is shown locked.
    EXPECT_TRUE(w->button("lukitse")->isChecked());
}
