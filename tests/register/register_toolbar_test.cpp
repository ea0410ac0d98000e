// The register window's toolbar commands on a company: the key table, new
// records and new invoices with their copies, navigation and deletion on
// both engines, printing with its stamp, the list view and the definition
// editor.

#include "register_window_fixture.h"

#include "core/locale_settings.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/report_email.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "register/actions/new_invoice.h"
#include "runtime/frm_editor.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"

#include "common/typing.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QPlainTextEdit>

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

namespace {

class Toolbar : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        reg::setRegisterClock([] { return QDate(2024, 12, 20); });
    }
    void TearDown() override {
        reg::setRegisterClock({});
        core::setUserLocale(std::nullopt);
        shell::shellHooks().dispatcher = [](const shell::CommandArguments& a) {
            dispatch::SuoritaToiminto(a);
        };
        RegisterWindowTest::TearDown();
    }
    // Chooses the item of the next pop-up menu; -1 dismisses it.
    void choose(int item, QStringList* captions = nullptr) {
        onWindow("MnuPopUp", [item, captions](QWidget* w) {
            auto* menu = static_cast<QMenu*>(w);
            if (captions)
                for (QAction* a : menu->actions()) *captions << (a->isSeparator() ? "-" : a->text());
            if (item >= 0) menu->actions().at(item)->trigger();
            menu->close();
        });
    }
    static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &down);
    }
    QString keyOf(reg::RegisterWindow* w) { return text(w, "Text1", 0)->text(); }
};

class ToolbarEngines : public Toolbar, public ::testing::WithParamInterface<Engine> {};

}  // namespace

TEST_F(Toolbar, KeysAreComparedWithoutCaseAndTheCommandlessButtonsAreHidden) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("EnsimMainen");
    EXPECT_EQ(keyOf(w), "5001");
    w->Toolbar1_ButtonClick("SEURAAVA");
    EXPECT_EQ(keyOf(w), "5002");
    for (const char* k : {"laske", "lisaarivi", "poistarivi", "lajittele", "undo", "refresh", "replace", "lista"})
        EXPECT_FALSE(w->button(k)->isVisible()) << k;
    // Keys without a command change nothing, a press of "lista" by code included.
    for (const char* k : {"laske", "lisaarivi", "ohje", "lista", "replace", "tuntematon"}) {
        w->Toolbar1_ButtonClick(k);
        EXPECT_EQ(keyOf(w), "5002") << k;
        EXPECT_TRUE(w->Frame1->isVisible()) << k;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    // A definition's own command for a key runs in place of the window's.
    int ran = 0;
    reg::DefinitionActions own;
    own.buttons.insert("Seuraava", [&](reg::RegisterWindow&) { ++ran; });
    reg::addDefinitionActions("laskut.fld", std::move(own));
    w->Toolbar1_ButtonClick("seuraava");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(keyOf(w), "5002");
    reg::resetDefinitionActions();
}

TEST_F(Toolbar, NewGivesTheNextKeyUnlockedWithTheCursorInTheFirstField) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    for (int k = 1004; k <= 1008; ++k)
        company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, 'Asiakas')", {k});
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->show();
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(keyOf(w), "1009");
    // The new customer is shown under its key and written only once typed
    // into: an empty one used to stand in the table at once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1009"), 0);
    EXPECT_FALSE(w->button("lukitse")->isChecked());
    EXPECT_FALSE(text(w, "Text1", 1)->isReadOnly());
    EXPECT_EQ(w->focusWidget(), text(w, "Text1", 0));
    type(text(w, "Text1", 1), "Uusi Oy");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1009 AND Nimi = 'Uusi Oy'"), 1);
}

// The key a new customer is shown under is not held while nobody has typed:
// another workstation that stores a customer under it first leaves the new
// one the next free key at the save, not a refused write.
TEST_F(Toolbar, ANewRecordsKeyTakenMeanwhileGivesWayToTheNextFreeOne) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->show();
    w->Toolbar1_ButtonClick("uusi");
    const int key = keyOf(w).toInt();
    ASSERT_GT(key, 0);
    company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, 'Toinen')", {key});
    type(text(w, "Text1", 1), "Uusi Oy");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = %1 AND Nimi = 'Uusi Oy'")
                  .arg(key + 1)),
        1);
    EXPECT_EQ(keyOf(w), QString::number(key + 1));
}

// One press on an empty table stores the record on screen as the first
// record and moves on to the next one; it used to store it and stay, so that
// a second press was needed for the next record.
TEST_F(Toolbar, NewOnAnEmptyTableStoresTheRecordOnScreenAndAddsTheNext) {
    struct Case {
        const char* key;  // typed over the proposed key; nullptr: kept
        int first, next;
    };
    for (const Case c : {Case{nullptr, 1001, 1002}, Case{"500", 500, 501}}) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(useCompany(Engine::SQLite, false));
        reg::RegisterWindow* w = open("Asiakkaat");
        ASSERT_TRUE(w);
        if (c.key) type(text(w, "Text1", 0), c.key);
        type(text(w, "Text1", 1), "Ensimmäinen Oy");
        w->Toolbar1_ButtonClick("uusi");
        // The next one is on screen, written once typed into.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 1);
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = %1 AND Nimi = "
                                "'Ensimmäinen Oy'")
                            .arg(c.first)),
                  1);
        EXPECT_EQ(keyOf(w), QString::number(c.next));
        EXPECT_EQ(text(w, "Text1", 1)->text(), "");
        delete w;
    }
}

TEST_F(Toolbar, AnInvalidPendingEditStopsNew) {
    // Mended: the record on screen is checked before "uusi" writes it, so a
    // refused value is neither stored nor left behind by a new record.
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    type(field(w, "Asiakasnum"), "12a");
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(messages().last(), "Numerotieto 'Asiakasnumero' on virheellinen.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 3);
    EXPECT_EQ(field(w, "Asiakasnum")->text(), "12a");
}

TEST_F(Toolbar, AFailedPendingWriteStopsNew) {
    // A change the database refuses to store stops "uusi" with the error:
    // no new record is added over the edit, which stays on screen.
    ASSERT_TRUE(useCompany(Engine::SQLite));
    kx::test::runInSqliteFile(company->path(),
                              "CREATE TRIGGER no_write BEFORE UPDATE ON Asiakk "
                              "BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END");
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    const QString key = field(w, "Asiakasnum")->text();
    type(field(w, "Nimi"), "Muutettu Oy");
    prompts().clear();
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_FALSE(prompts().shown().empty());  // the error handler
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Nimi = 'Muutettu Oy'"), 0);
    EXPECT_EQ(field(w, "Asiakasnum")->text(), key);
    EXPECT_EQ(field(w, "Nimi")->text(), "Muutettu Oy");
}

TEST_F(Toolbar, OptionZeroDatesTheNewInvoiceTodayAndTakesTheTerm) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_EQ(keyOf(w), "5003");
    combo(w, "Combo1", 0)->setEditText("14");
    QStringList captions;
    choose(0, &captions);
    w->Toolbar1_ButtonClick("uusi");
    expectAllWindowsHandled();
    EXPECT_EQ(captions, (QStringList{"Tee uusi lasku", "Tee uusi lasku - kopioi perustiedot",
                                     "Tee uusi lasku - kopioi perustiedot ja asiakas",
                                     "Tee uusi lasku - kopioi perustiedot, asiakas ja tuotteet"}));
    EXPECT_EQ(keyOf(w), "5004") << messages().join("\n").toStdString();
    EXPECT_EQ(field(w, "Paivays")->text(), "20.12.2024");
    EXPECT_EQ(field(w, "Erapv")->text(), "3.1.2025");
    EXPECT_EQ(field(w, "Toimituspv")->text(), "20.12.2024");
    EXPECT_EQ(field(w, "As_nro")->text(), "");
    EXPECT_EQ(w->grid1()->lastDataRow(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_FALSE(w->button("lukitse")->isChecked());
}

// Regression: a new invoice was stored without a reference while the batch
// runs gave theirs one. Its save now makes the company's reference of the
// invoice number, national or RF by the company's setting; a reference the
// user typed stays, and browsing an old invoice writes none.
TEST_F(Toolbar, ANewInvoiceIsSavedWithTheReferenceOfItsNumber) {
    struct Case {
        const char* rf;
        const char* typed;
        const char* stored;
    };
    for (const Case c : {Case{"0", "", "50047"}, Case{"1", "", "RF4250047"},
                         Case{"0", "RF18539007547034", "RF18539007547034"}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(useCompany(Engine::SQLite));
        company->db().execute("UPDATE Yhtio SET RFviite = ?", {QString(c.rf)});
        reg::RegisterWindow* w = open("Laskut");
        ASSERT_TRUE(w);
        choose(0);
        w->Toolbar1_ButtonClick("uusi");
        expectAllWindowsHandled();
        ASSERT_EQ(keyOf(w), "5004");
        type(field(w, "As_nro"), "1002");
        if (*c.typed) type(field(w, "Pankkiviite"), c.typed);
        w->Toolbar1_ButtonClick("tallenna");
        auto rs =
            company->db().openRecordset("SELECT Pankkiviite FROM Laskut WHERE Laskunro = 5004",
                                        platform::db::RecordsetType::Snapshot);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toText(), c.stored) << messages().join("\n").toStdString();
        EXPECT_EQ(field(w, "Pankkiviite")->text(), c.stored);
        // The old invoices have none and get none by being looked at.
        w->Toolbar1_ButtonClick("edellinen");
        w->Toolbar1_ButtonClick("ensimmainen");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Pankkiviite IS NOT NULL"), 1);
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        company.reset();
    }
}

TEST_F(Toolbar, OptionThreeCopiesTheCustomerAndFiveRows) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    for (int r = 3; r <= 5; ++r)
        company->db().execute(
            "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Maara) VALUES (5003, ?, 'P9', ?, 1)",
            {r, QString("Rivi %1").arg(r)});
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grid1()->lastDataRow(), 5);
    choose(3);
    prompts().answer(platform::ui::answer::Ok);
    w->Toolbar1_ButtonClick("uusi");
    expectAllWindowsHandled();
    EXPECT_EQ(keyOf(w), "5004");
    EXPECT_EQ(field(w, "As_nro")->text(), "1001");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Alfa Oy");
    EXPECT_EQ(field(w, "Erapv")->text(), "3.1.2025");  // the customer's 14 days
    EXPECT_EQ(messages().last(),
              "Uusi lasku muodostettu, laskunumero 5004\n\nPerustiedot sekä asiakas- ja "
              "tuotetiedot kopioitiin uuteen laskuun.");
    EXPECT_EQ(w->grid1()->lastDataRow(), 5);
    EXPECT_EQ(w->grid1()->text(3, 5), "Rivi 5");
    EXPECT_TRUE(w->grid1()->isChanged());
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004"), 5)
        << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5004 AND As_nro = 1001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 5);
}

TEST_F(Toolbar, TheNewInvoiceEndsEarlyWithoutAddingAnything) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->button("lukitse")->setChecked(true);
    w->Toolbar1_ButtonClick("lukitse");
    // A dismissed popup.
    choose(-1);
    w->Toolbar1_ButtonClick("uusi");
    expectAllWindowsHandled();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 3);
    EXPECT_EQ(keyOf(w), "5003");
    EXPECT_TRUE(w->button("lukitse")->isChecked());  // not unlocked
    // An invoice date that is no date.
    platform::DataControl::setControlText(field(w, "Paivays"), "31.02.2024");
    choose(0);
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(messages().last(),
              "Laskun päiväys puuttuu tai on virheellinen.\n\nKorjaa laskun päiväys ennen kuin "
              "muodostat uusia laskuja.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 3);
    w->Data1.showRecord();
    // An invoice without rows asks first, No preselected; No adds nothing.
    w->Toolbar1_ButtonClick("edellinen");
    ASSERT_EQ(keyOf(w), "5002");
    choose(0);
    prompts().answer(platform::ui::answer::No);
    w->Toolbar1_ButtonClick("uusi");
    const auto& asked = prompts().last();
    EXPECT_EQ(asked.prompt,
              "Tälle laskulle ei ole tallennettu kaikkia tarvittavia tietoja.\n\nMuodostetaanko "
              "uusi lasku ja tämä lasku jää keskeneräiseksi?");
    EXPECT_EQ(asked.title, "Uusi lasku");
    EXPECT_TRUE(asked.style & platform::ui::style::DefaultButton2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 3);
    expectAllWindowsHandled();
}

TEST_P(ToolbarEngines, TheMovesGoInKeyOrder) {
    if (!useCompany(GetParam())) GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    const struct {
        const char* key;
        const char* shows;
    } steps[] = {
        {"ensimmainen", "5001"}, {"edellinen", "5001"}, {"seuraava", "5002"}, {"viimeinen", "5003"},
        {"seuraava", "5003"},    {"edellinen", "5002"}, {"ensimmainen", "5001"},
    };
    for (const auto& s : steps) {
        w->Toolbar1_ButtonClick(s.key);
        EXPECT_EQ(keyOf(w), s.shows) << s.key;
    }
    // A definition ordered by another column: the file kind follows its
    // order, the server kind the key order.
    const QString savedFolder = core::SovellusKansio;
    core::SovellusKansio = folder;
    QByteArray definition =
        kx::test::readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/forms/ASIAKK.FLD"));
    definition.replace("ORDER BY Asiakasnum", "ORDER BY Nimi DESC");
    kx::test::writeFileBytes(folder + "ASIAKK.FLD", definition);
    reg::RegisterWindow* customers = open("Asiakkaat");
    core::SovellusKansio = savedFolder;
    ASSERT_TRUE(customers);
    const bool server = GetParam() == Engine::MariaDB;
    customers->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_EQ(keyOf(customers), server ? "1001" : "1003");
    customers->Toolbar1_ButtonClick("seuraava");
    EXPECT_EQ(keyOf(customers), "1002");
    customers->Toolbar1_ButtonClick("viimeinen");
    EXPECT_EQ(keyOf(customers), server ? "1003" : "1001");
}

TEST_P(ToolbarEngines, DeleteTakesRowsAndPaymentsAndLandsOnANeighbour) {
    if (!useCompany(GetParam())) GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    const bool server = GetParam() == Engine::MariaDB;
    company->db().execute("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk) VALUES (5003, #03/20/2025#, 10)");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->model.checkDelete.clear();  // the shipped checks refuse an invoice with payments
    // No keeps everything.
    prompts().answer(platform::ui::answer::No);
    w->Toolbar1_ButtonClick("poista");
    EXPECT_EQ(prompts().last().prompt, "Poistetaanko Laskun numero 5003?");
    EXPECT_TRUE(prompts().last().style & platform::ui::style::DefaultButton2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 3);
    // A key typed over and not saved still deletes the record shown.
    platform::DataControl::setControlText(text(w, "Text1", 0), "5001");
    prompts().answer(platform::ui::answer::Yes);
    w->Toolbar1_ButtonClick("poista");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5003"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5002"), 1);
    EXPECT_EQ(keyOf(w), "5002");  // the last went: the one before; on the server the next smaller
    // The first record: Jet shows the one after it, the server the next larger key.
    w->Toolbar1_ButtonClick("ensimmainen");
    prompts().answer(platform::ui::answer::Yes);
    w->Toolbar1_ButtonClick("poista");
    EXPECT_EQ(keyOf(w), "5002");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5001"), 0);
    EXPECT_EQ(w->grid1()->lastDataRow(), 0);
    prompts().answer(platform::ui::answer::Yes);
    w->Toolbar1_ButtonClick("poista");
    if (server) {
        // The only record stays, with its payments.
        EXPECT_EQ(messages().last(), "Tietoa ei voi poistaa.");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5002"), 1);
        EXPECT_EQ(keyOf(w), "5002");
    } else {
        EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut"), 0);
        EXPECT_EQ(keyOf(w), "");
    }
}

TEST_F(Toolbar, DeletingAnUnsavedNewRecordOnlyDiscardsIt) {
    // Mended: rows typed for a new record that "poista" discards are not
    // stored on the way.
    ASSERT_TRUE(useCompany(Engine::SQLite, false));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Data1.recordset().editMode(), platform::db::EditMode::Adding);
    w->grid1()->setText(3, 1, "Rivi");
    w->grid1()->setChanged(true);
    w->Toolbar1_ButtonClick("poista");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit"), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ToolbarEngines, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return kx::test::engineName(info.param); });

TEST_F(Toolbar, PrintChoosesTheEntryAndHandsTheKeyToTheDispatcher) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    QStringList handed;
    QStringList criteria;
    shell::shellHooks().dispatcher = [&](const shell::CommandArguments& a) {
        handed << a.otsikko;
        auto* d = dispatch::RptRajaus::loaded();
        criteria << (d ? d->Text1[0]->text() + "/" + d->Text2[0]->text() + "/" + d->tag + "/" +
                             d->destination()
                       : QString("no dialog"));
    };
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->label("lblReportName")->setText("A,-,B");
    QStringList captions;
    choose(2, &captions);
    w->Toolbar1_ButtonClick("esikatsele");
    expectAllWindowsHandled();
    EXPECT_EQ(captions, (QStringList{"A", "-", "B"}));
    EXPECT_EQ(handed, QStringList{"B"});
    EXPECT_EQ(criteria, QStringList{"5003/5003/ei rajausnäyttöä/Window"});
    EXPECT_EQ(dispatch::RptRajaus::loaded(), nullptr);
    EXPECT_EQ(field(w, "Lahetystapa")->text(), "");  // preview never stamps

    // Printing twice a day stamps once; a dismissed popup runs nothing.
    w->label("lblReportName")->setText("Lasku");
    onWindow("CMDialog1", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    w->Toolbar1_ButtonClick("tulosta");
    onWindow("CMDialog1", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    w->Toolbar1_ButtonClick("tulosta");
    expectAllWindowsHandled();
    EXPECT_EQ(handed, (QStringList{"B", "Lasku", "Lasku"}));
    EXPECT_EQ(criteria.last(), "5003/5003/ei rajausnäyttöä/Printer");
    EXPECT_EQ(field(w, "Lahetystapa")->text(), "20.12.2024");
    // A cancelled printer dialog runs nothing and leaves no prepared dialog.
    onWindow("CMDialog1", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w->Toolbar1_ButtonClick("tulosta");
    expectAllWindowsHandled();
    EXPECT_EQ(handed.size(), 3);
    EXPECT_EQ(dispatch::RptRajaus::loaded(), nullptr);
    // The stamp is written with the record.
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003 AND Lahetystapa = '20.12.2024'"), 1);
    // A mail that did not go out is not stamped.
    field(w, "Lahetystapa")->setText("");
    shell::shellHooks().dispatcher = [&](const shell::CommandArguments& a) {
        handed << a.otsikko;
        dispatch::LatausKeskeytetty = true;
    };
    dispatch::SahkopostiRiviTeksti = "vanha";
    w->Toolbar1_ButtonClick("email");
    EXPECT_EQ(dispatch::SahkopostiRiviTeksti, "P1");  // the first row's product code
    EXPECT_EQ(field(w, "Lahetystapa")->text(), "");
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
}

// A new invoice previewed right after its first row was typed: the preview
// once wrote the record and not the row, so the invoice form showed no rows
// and an empty VAT table. The record and the row typed are written before
// the report runs.
TEST_F(Toolbar, PreviewOfANewInvoiceWritesItWithTheRowStillBeingTyped) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    QStringList handed;
    qint64 rowsWhenRun = -1;
    shell::shellHooks().dispatcher = [&](const shell::CommandArguments& a) {
        handed << a.otsikko;
        rowsWhenRun = count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004");
    };
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->label("lblReportName")->setText("Lasku");
    ASSERT_TRUE(kx::test::activate(*w));
    const auto toolButton = [w](const char* key) -> QWidget* {
        QAction* a = w->button(QString::fromLatin1(key));
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            if (QWidget* b = a ? bar->widgetForAction(a) : nullptr) return b;
        return nullptr;
    };
    ASSERT_NE(toolButton("uusi"), nullptr);
    choose(0);
    kx::test::click(toolButton("uusi"));
    expectAllWindowsHandled();
    ASSERT_EQ(keyOf(w), "5004");

    kx::test::click(field(w, "As_nro"));
    kx::test::typeText("1002\t");
    platform::grid::SpreadGrid* g = w->grid1();
    const QStringList fields = g->property("columnFields").toStringList();
    const int nimike = int(fields.indexOf("NIMIKE")) + 1;
    ASSERT_GT(nimike, 0);
    kx::test::click(g->viewport(), g->visualRect(g->model()->index(0, nimike - 1)).center());
    kx::test::typeText("Kahvinkeitin");
    ASSERT_TRUE(g->isEditing()) << "the row is still being typed";

    // The first click closes the cell's editor, the second previews.
    kx::test::click(toolButton("esikatsele"));
    EXPECT_FALSE(g->isEditing());
    EXPECT_TRUE(handed.isEmpty());
    kx::test::click(toolButton("esikatsele"));
    EXPECT_EQ(handed, QStringList{"Lasku"}) << messages().join("\n").toStdString();
    EXPECT_EQ(rowsWhenRun, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5004 AND As_nro = 1002"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004 AND Rivi = 1 AND "
                    "Nimike = 'Kahvinkeitin'"),
              1);
}

// The first invoice of an empty table is shown as a record not yet written,
// whose key its rows could not carry: its preview wrote the invoice and
// dropped the rows. They are written once the record is.
TEST_F(Toolbar, PreviewOfTheFirstInvoiceOfAnEmptyTableWritesItsRows) {
    ASSERT_TRUE(useCompany(Engine::SQLite, false));
    company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (7, 'Asiakas')");
    QStringList handed;
    shell::shellHooks().dispatcher = [&](const shell::CommandArguments& a) { handed << a.otsikko; };
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->label("lblReportName")->setText("Lasku");
    ASSERT_TRUE(kx::test::activate(*w));
    const QString key = keyOf(w);
    ASSERT_FALSE(key.isEmpty());
    ASSERT_EQ(count("SELECT COUNT(*) FROM Laskut"), 0);
    // The customer billed, without whom an invoice with rows is not stored
    // unasked.
    kx::test::click(field(w, "As_nro"));
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::typeText("7\t");
    platform::grid::SpreadGrid* g = w->grid1();
    const QStringList fields = g->property("columnFields").toStringList();
    const int nimike = int(fields.indexOf("NIMIKE")) + 1;
    ASSERT_GT(nimike, 0);
    kx::test::click(g->viewport(), g->visualRect(g->model()->index(0, nimike - 1)).center());
    kx::test::typeText("Ensimmainen rivi\t");
    QAction* preview = w->button("esikatsele");
    QWidget* button = nullptr;
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        if (QWidget* b = bar->widgetForAction(preview)) button = b;
    ASSERT_NE(button, nullptr);
    kx::test::click(button);
    if (handed.isEmpty()) kx::test::click(button);  // the first click closed a cell's editor
    EXPECT_EQ(handed, QStringList{"Lasku"}) << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = " + key), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = " + key +
                    " AND Nimike = 'Ensimmainen rivi'"),
              1);
}

TEST_F(Toolbar, AFailedWriteStopsThePrintBeforeAnyReport) {
    // Mended: a record the database refuses is told about and the report
    // does not run, so no report shows what the database does not hold.
    ASSERT_TRUE(useCompany(Engine::SQLite));
    QStringList handed;
    shell::shellHooks().dispatcher = [&](const shell::CommandArguments& a) { handed << a.otsikko; };
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->label("lblReportName")->setText("Asiakasluettelo");
    // A key another record has: the database refuses the write.
    type(field(w, "Asiakasnum"), "1001");
    prompts().answer(platform::ui::answer::Ok);
    prompts().answer(platform::ui::answer::Ok);
    w->Toolbar1_ButtonClick("esikatsele");
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_FALSE(messages().isEmpty());
    // "tallenna" tells the same failure and writes nothing.
    prompts().clear();
    prompts().answer(platform::ui::answer::Ok);
    prompts().answer(platform::ui::answer::Ok);
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_FALSE(messages().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1003"), 1);
    // The stored-PDF list of a record source without Tiedosto shows nothing.
    w->label("lblReportName")->setText("pdf");
    prompts().clear();
    w->Toolbar1_ButtonClick("tulosta");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(Toolbar, F9ListsOnlyTheVisibleRowsAndReturnsOnTheListsRow) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    {
        platform::db::WriteTransaction tx(company->db());
        for (int k = 2000; k < 12000; ++k)
            company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, ?)",
                                  {k, QString("Asiakas %1").arg(k)});
        tx.commit();
    }
    // The customers' definition with list columns, in the program folder.
    const QString savedFolder = core::SovellusKansio;
    core::SovellusKansio = folder;
    QByteArray definition =
        kx::test::readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/forms/ASIAKK.FLD"));
    definition += "\r\n[Grid Columns]\r\nAsiakasnum\t,Numero\t,8\t,J\r\nNimi\t,Nimi\t,20\t,K\r\n";
    kx::test::writeFileBytes(folder + "ASIAKK.FLD", definition);
    reg::RegisterWindow* w = open("Asiakkaat");
    core::SovellusKansio = savedFolder;
    ASSERT_TRUE(w);
    w->show();
    w->resize(800, 500);
    key(w, Qt::Key_F9);
    ASSERT_TRUE(w->Grid2->isVisible());
    EXPECT_EQ(w->Grid2->rowCount(), 10003);
    const auto filled = [&] {
        int n = 0;
        for (int r = 1; r <= w->Grid2->rowCount(); ++r) n += !w->Grid2->text(0, r).isEmpty();
        return n;
    };
    const int shown = filled();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 100);
    // The list is scrolled to the current record, the last one.
    EXPECT_GT(w->Grid2->topRow(), 9900);
    for (int r = 1; r < w->Grid2->topRow(); ++r)
        ASSERT_TRUE(w->Grid2->text(0, r).isEmpty()) << r;  // nothing above the screen was read
    EXPECT_EQ(w->Grid2->activeRow(), 10003);
    // Back on the list's row: the window shows that record.
    w->Grid2->setTopRow(1);
    w->PaivitaGridi();
    EXPECT_EQ(w->Grid2->text(2, 2), "Beta Oy");
    w->Grid2->setActiveCell(1, 2);
    key(w, Qt::Key_F9);
    EXPECT_TRUE(w->Frame1->isVisible());
    EXPECT_EQ(keyOf(w), "1002");
    // A saved edit shows in its row.
    type(text(w, "Text1", 1), "Beta Oyj");
    w->Toolbar1_ButtonClick("tallenna");
    key(w, Qt::Key_F9);
    w->Grid2->setTopRow(1);
    w->PaivitaGridi();
    EXPECT_EQ(w->Grid2->text(2, 2), "Beta Oyj");
    // A double click in the list returns to the form.
    w->Grid2_DblClick(1, 2);
    EXPECT_TRUE(w->Frame1->isVisible());
}

TEST_F(Toolbar, TheDefinitionEditorKeepsALongDefinitionWhole) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    // The window's definition, writable and long.
    const QString path = folder + "LASKUT_PITKA.FLD";
    QByteArray text = kx::test::readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/forms/LASKUT.FLD"));
    text += "\r\n[REM]\r\n" + QByteArray(20000, 'x') + "\r\n";
    kx::test::writeFileBytes(path, text);
    runtime::setTag(w->label("lblDBSetup"), path);
    ASSERT_TRUE(w->definitionEditorAllowed());
    runtime::setTag(w->label("lblDBSetup"), "LASKUT");  // a name without "." opens nothing
    EXPECT_FALSE(w->definitionEditorAllowed());
    runtime::setTag(w->label("lblDBSetup"), path);
    // A sub-user of the remote service gets no editor.
    core::EtaPalvelu = true;
    shell::PalveluKayttaja = true;
    EXPECT_FALSE(w->definitionEditorAllowed());
    // Its right click with Shift, Ctrl and Alt opens nothing (a shown editor
    // would wait here for its user).
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(w->Toolbar1, &click);
    core::EtaPalvelu = false;
    shell::PalveluKayttaja = false;

    onWindow("frmEditor", [](QWidget* e) {
        auto* editor = static_cast<runtime::frmEditor*>(e);
        EXPECT_GT(editor->visibleBox()->toPlainText().size(), 20000);
        editor->visibleBox()->appendPlainText("Loppu");
        editor->close();
    });
    prompts().answer(platform::ui::answer::Yes);
    w->openDefinitionEditor();
    expectAllWindowsHandled();
    const QString saved = core::decodeTextBytes(kx::test::readFileBytes(path));
    EXPECT_TRUE(saved.contains(QString(20000, u'x')));
    EXPECT_TRUE(saved.contains("Loppu"));
}

TEST_F(Toolbar, TheEnglishInvoicesCopyTheCurrencyAndTranslateTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(useEnglishCompany({
        "INSERT INTO customers (customer_id, name) VALUES (1001, 'Acme')",
        "INSERT INTO invoices (invoice_id, customer_id, [date], payment_terms, seller, "
        "currency_code) VALUES (2001, 1001, #12/01/2024#, '30', 'Sam', 'USD')",
        "INSERT INTO invoice_rows (invoice_id, [row], product_name) VALUES (2001, 1, 'Work')",
        "INSERT INTO payments (invoice_id, payment) VALUES (2001, 5)",
    }));
    dispatch::LomakeMaarittely = "Invoices.fld";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_EQ(keyOf(w), "2001");
    EXPECT_TRUE(w->button("paivita")->isVisible());
    EXPECT_EQ(w->button("paivita")->toolTip(), "Payment entry");
    QStringList captions;
    choose(1, &captions);
    w->Toolbar1_ButtonClick("uusi");
    expectAllWindowsHandled();
    EXPECT_EQ(captions.value(1), core::TranslText("New invoice - copy basic data"));
    EXPECT_EQ(keyOf(w), "2002");
    EXPECT_EQ(field(w, "due_date")->text(), "19.1.2025");  // the copied 30 days
    EXPECT_EQ(field(w, "customer_id")->text(), "");
    bool currency = false;
    for (int i = 0; auto* c = combo(w, "Combo1", i); ++i)
        if (c->property("dataField").toString().compare("currency_code", Qt::CaseInsensitive) == 0)
            currency = c->currentText() == "USD";
    EXPECT_TRUE(currency);
    // The English invoice goes with its payments.
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(keyOf(w), "2001");
    w->model.checkDelete.clear();
    prompts().answer(platform::ui::answer::Yes);
    w->Toolbar1_ButtonClick("poista");
    {
        platform::db::Database db = platform::db::Database::open(englishCompanyPath());
        auto rs = db.openRecordset("SELECT COUNT(*) FROM payments", platform::db::RecordsetType::Snapshot);
        EXPECT_EQ(rs.value(0).toInt(), 0);
    }
    delete w;
    core::TietokantaPolku.clear();
    core::setEdition("FI");
}
