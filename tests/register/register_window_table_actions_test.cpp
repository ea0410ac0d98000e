// The register window's table actions through the window: the payment entry
// of a sales invoice and the template buttons.

#include "register_window_fixture.h"

#include "common/typing.h"

#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/db/database_file.h"
#include "register/actions/definition_actions.h"
#include "register/actions/invoice_payment.h"
#include "register/actions/table_actions.h"

#include <QRegularExpression>

namespace kx::test {
namespace {

using platform::Value;

TEST(TableDefinitionActions, EachTableHasItsEntries) {
    EXPECT_TRUE(reg::definitionButton("laskut.fld", "PAIVITA"));
    EXPECT_TRUE(reg::definitionButton("INVOICES.FLD", "paivita"));
    // The other Finnish invoice forms show the button too, and it writes the
    // record there rather than answering that it is not built.
    EXPECT_TRUE(reg::definitionButton("LASKUT2.FLD", "paivita"));
    EXPECT_TRUE(reg::definitionButton("LASKUT3.FLD", "paivita"));
    EXPECT_FALSE(reg::definitionButton("ASIAKK.FLD", "paivita"));
    EXPECT_EQ(reg::definitionActions("OSTOLASK.FLD").onOpen.size(), 1);
    EXPECT_EQ(reg::definitionActions("OSTOLASK.FLD").beforeWrite.size(), 1);
    // The employees' tax dates are brought up to date by the employee
    // register the payroll menu opens; no form "PALKANS.FLD" ships.
    EXPECT_EQ(reg::definitionActions("PALKANSAAJAT.FLD").onOpen.size(), 1);
    EXPECT_TRUE(reg::definitionActions("PALKANS.FLD").onOpen.isEmpty());
}

class TableActions : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        ASSERT_TRUE(useCompany(Engine::SQLite));
        company->db().execute(
            "UPDATE Laskut SET Maksut_mk = 0, Maksamatta = Yht_mk, Erapv = #03/15/2025#");
        // The invoicing area's posting in its effect on the invoice: one
        // payment and the invoice's totals, under voucher 77.
        reg::setCashPaymentPosting([this](platform::db::Database& db, const QString& laskunro,
                                          const QString&, bool& ok, std::int64_t& tosite) {
            db.execute(
                "INSERT INTO Maksut (Lasku_nro, Maksut_mk) SELECT Laskunro, Yht_mk FROM Laskut "
                "WHERE Laskunro = ?",
                {Value(std::int64_t(laskunro.toLongLong()))});
            db.execute("UPDATE Laskut SET Maksut_mk = Yht_mk, Maksamatta = 0 WHERE Laskunro = ?",
                       {Value(std::int64_t(laskunro.toLongLong()))});
            ++postings;
            ok = true;
            tosite = 77;
        });
    }
    void TearDown() override {
        reg::setCashPaymentPosting({});
        RegisterWindowTest::TearDown();
    }
    void pay(reg::RegisterWindow* w) { w->Toolbar1_ButtonClick("paivita"); }
    int postings = 0;
};

TEST_F(TableActions, APostedInvoiceShowsItsStoredTotalsAndASecondPressStops) {
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5001");
    prompts().clear();
    prompts().type(QString("15.3.2025"));
    pay(w);
    EXPECT_EQ(postings, 1);
    EXPECT_EQ(messages().value(1), "Lasku 5001 kirjattu maksetuksi. Tositenumero 77");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5001"), 1);
    // The window shows what the posting stored, and its next write keeps it.
    EXPECT_EQ(core::TekstiRahaksi(field(w, "Maksamatta")->text()), platform::Money());
    EXPECT_EQ(core::TekstiRahaksi(field(w, "Maksut_mk")->text()), platform::Money::fromUnits(124))
        << field(w, "Maksut_mk")->text().toStdString();
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5001 AND Maksamatta = 0"), 1);

    prompts().clear();
    pay(w);
    EXPECT_EQ(postings, 1);
    EXPECT_EQ(messages(), QStringList{"Maksua ei voi kirjata, koska laskun maksamaton määrä = 0."});
}

// The web shop's cash payments from "paivita": the invoice on screen is
// among those posted and shows what the posting stored.
TEST_F(TableActions, TheWebShopsCashPaymentsRunFromTheButton) {
    company->db().execute("UPDATE Laskut SET Toimitus = 'VERKKOKAUPPA', Erapv = Paivays");
    company->db().execute(
        "UPDATE Laskut SET Maksamatta = 0, Maksut_mk = Yht_mk WHERE Laskunro = 5002");
    company->db().execute("UPDATE Yhtio SET MaksujenKPTili = '1910'");
    core::TallennaTiedostoAsetus(core::TyoKansio + core::YhtionTiedosto("Verkkokauppa.txt"),
                                 "KirjaaKateismaksut", "1");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5001");
    prompts().clear();
    prompts().type(QString("5001"));
    pay(w);
    EXPECT_EQ(postings, 2);  // 5001 and 5003; 5002 is paid
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().last(), "Maksuja löytyi ja kirjattiin 2 kpl.");
    EXPECT_EQ(core::TekstiRahaksi(field(w, "Maksamatta")->text()), platform::Money());
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5001 AND Maksamatta = 0"), 1);
}

// A failed write of the record used to be passed over and the invoice
// posted all the same.
TEST_F(TableActions, AFailedRecordWritePostsNothing) {
    kx::test::runInSqliteFile(company->path(),
                              "CREATE TRIGGER no_write BEFORE UPDATE ON Laskut "
                              "BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    type(field(w, "Viitteenne2"), "muutettu");
    prompts().clear();
    pay(w);
    EXPECT_EQ(postings, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5001"), 0);
    ASSERT_EQ(prompts().shown().size(), 1u);  // the error handler, no payment date asked
}

TEST_F(TableActions, TheInvoiceWindowHasTemplateButtonsFromItsDefinition) {
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->model.modelRecordSource, "LASKUT_MALLI");
    EXPECT_EQ(w->model.modelGridTable, "AJORIVIT_MALLI");
    auto* fetch = w->findChild<QToolButton*>("Command3");
    auto* save = w->findChild<QToolButton*>("Command4");
    ASSERT_TRUE(fetch && save);
    EXPECT_EQ(fetch->toolTip(), "Hae vakiotieto");
    EXPECT_EQ(save->toolTip(), "Tallenna vakiotietoihin");
    EXPECT_EQ(runtime::tagOf(fetch), "LASKUT_MALLI");
    EXPECT_EQ(runtime::tagOf(save), "AJORIVIT_MALLI");

    reg::RegisterWindow* customers = open("Asiakkaat");
    ASSERT_TRUE(customers);
    EXPECT_FALSE(customers->findChild<QToolButton*>("Command3"));
}

TEST_F(TableActions, SavingAnInvoiceAsItsCustomersTemplateTakesItsRows) {
    core::OhjelmaKoodi = "LASKU";
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    w->Toolbar1_ButtonClick("lukitse");
    prompts().clear();
    prompts().answer(platform::ui::answer::Yes);
    reg::saveTemplate(*w);
    EXPECT_EQ(messages(), QStringList{"Tallennetaanko laskun tiedot asiakkaan vakiolaskuksi?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM LASKUT_MALLI WHERE Laskunro = 1001 AND As_nro = 1001 AND "
                    "Paivays IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AJORIVIT_MALLI WHERE Lasku_nro = 1001 AND Nimike = "
                    "'Suunnittelu'"),
              1);
}

TEST_F(TableActions, FetchingATemplateAsksFirstAndFillsFieldsRowsAndTodaysDate) {
    core::OhjelmaKoodi = "LASKU";
    company->db().execute(
        "INSERT INTO LASKUT_MALLI (Laskunro, As_nro, Maksuehto, Viitteenne2) VALUES "
        "(1001, 1002, '7 pv netto', 'malli')");
    company->db().execute(
        "INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Tuotekoodi, Nimike) VALUES "
        "(1001, 2, 'P2', 'toinen')");
    company->db().execute(
        "INSERT INTO AJORIVIT_MALLI (Lasku_nro, Rivi, Tuotekoodi, Nimike) VALUES "
        "(1001, 1, 'P1', 'eka')");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    w->Toolbar1_ButtonClick("lukitse");
    // No changes nothing: the question comes before any field is written.
    prompts().clear();
    prompts().answer(platform::ui::answer::No);
    reg::fillFromTemplate(*w, 1001);
    EXPECT_EQ(messages(), QStringList{"Laskulle on jo tallennettu tietoja.\n\nJatketaanko?"});
    EXPECT_EQ(field(w, "As_nro")->text(), "1001");
    EXPECT_EQ(field(w, "Paivays")->text(), "1.3.2025");

    prompts().clear();
    prompts().answer(platform::ui::answer::Yes);
    reg::fillFromTemplate(*w, 1001);
    EXPECT_EQ(field(w, "Laskunro")->text(), "5001");
    EXPECT_EQ(field(w, "As_nro")->text(), "1002");
    EXPECT_EQ(field(w, "Viitteenne2")->text(), "malli");
    EXPECT_EQ(display(w, "Nimi", "R 1")->text(), "Beta Oy");
    EXPECT_EQ(field(w, "Paivays")->text(), QDate::currentDate().toString("d.M.yyyy"));
    platform::grid::SpreadGrid* g = w->findChild<platform::grid::SpreadGrid*>("Grid1");
    ASSERT_TRUE(g);
    const int nimike =
        g->property("columnFields")
            .toStringList()
            .indexOf(QRegularExpression("nimike", QRegularExpression::CaseInsensitiveOption)) +
        1;
    ASSERT_GT(nimike, 0);
    EXPECT_EQ(g->text(nimike, 1), "eka");
    EXPECT_EQ(g->text(nimike, 2), "toinen");
    EXPECT_EQ(g->lastDataRow(), 2);
}

// Filling an invoice from a template used to write the template's bank
// reference and payments over the invoice's own, so two invoices shared
// one reference. The invoice keeps its own; the rest comes from the
// template.
TEST_F(TableActions, FillingFromATemplateKeepsTheInvoicesOwnReferenceAndPayments) {
    core::OhjelmaKoodi = "LASKU";
    company->db().execute("UPDATE Laskut SET Pankkiviite = '50018' WHERE Laskunro = 5001");
    company->db().execute(
        "INSERT INTO LASKUT_MALLI (Laskunro, As_nro, Maksuehto, Pankkiviite, "
        "Maksut_mk, Maksamatta) VALUES (1001, 1002, '7 pv netto', '10126', 830, 0)");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5001");
    w->Toolbar1_ButtonClick("lukitse");
    const QString paid = box(w, "Maksut_mk");
    prompts().clear();
    prompts().answer(platform::ui::answer::Yes);
    reg::fillFromTemplate(*w, 1001);
    EXPECT_EQ(box(w, "Maksuehto"), "7 pv netto");
    EXPECT_EQ(box(w, "Pankkiviite"), "50018");
    EXPECT_EQ(box(w, "Maksut_mk"), paid);
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Pankkiviite = '10126'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5001 AND Pankkiviite = '50018' "
                    "AND Maksamatta = Yht_mk"),
              1);
}

// The purchase ledger's invoice window with its barcode box.
class BarcodeWindow : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        path = usePurchaseCompany(dbFolder);
        ASSERT_FALSE(path.isEmpty());
        platform::db::Database db = platform::db::Database::open(path);
        db.execute(
            "INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, MAKSUEHTO) VALUES (7, 'Sähkö Oy', "
            "'FI7944052020036082', 21)");
        db.execute("INSERT INTO OSTOLASK (NRO) VALUES (1)");
    }
    TempFolder dbFolder;
    QString path;
};

TEST_F(BarcodeWindow, ABarcodeFillsTheInvoiceFromItsKnownBiller) {
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Viivakoodi->isVisibleTo(w));
    EXPECT_EQ(w->Viivakoodi->text(), "Viivakoodi");
    w->Toolbar1_ButtonClick("lukitse");
    w->Viivakoodi->setText("479440520200360820048831500000000868516259619897100612");
    prompts().clear();
    reg::barcodeEntered(*w);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(field(w, "AS_NRO_HAK")->text(), "7");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Sähkö Oy");
    EXPECT_EQ(core::TekstiRahaksi(field(w, "LASKU_MK")->text()),
              *platform::Money::parse(u"4883.15"));
    EXPECT_EQ(field(w, "VIITENRO")->text(), "868516259619897");
    EXPECT_EQ(field(w, "ERAPV")->text(), "12.6.2010");
    EXPECT_EQ(field(w, "PAIVAYS")->text(), "22.5.2010");
}

// A purchase invoice typed in the window once kept its NIMI and PANKKITILI
// Null: the window shows them from the biller only. The invoice now keeps
// its biller's name and account, and a changed biller brings the new ones.
TEST_F(BarcodeWindow, ATypedInvoiceKeepsItsBillersNameAndAccount) {
    {
        platform::db::Database db = platform::db::Database::open(path);
        db.execute(
            "INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI) VALUES (8, 'Vesi Oy', "
            "'FI2112345600000785')");
    }
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    ASSERT_TRUE(kx::test::activate(*w));
    w->Toolbar1_ButtonClick("lukitse");
    const auto typeInto = [w](const char* column, const QString& text) {
        QLineEdit* box = field(w, QString::fromLatin1(column));
        ASSERT_NE(box, nullptr) << column;
        kx::test::click(box);
        box->selectAll();
        kx::test::typeText(text + "\t");
    };
    ASSERT_NO_FATAL_FAILURE(typeInto("LASKUNRO", "A-17"));
    ASSERT_NO_FATAL_FAILURE(typeInto("AS_NRO_HAK", "7"));
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Sähkö Oy");
    w->Toolbar1_ButtonClick("tallenna");
    const auto stored = [&] {
        platform::db::Database db = platform::db::Database::open(path);
        auto rs = db.openRecordset("SELECT NIMI & '|' & PANKKITILI FROM OSTOLASK WHERE NRO = 1",
                                   platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : rs.value(0).toText();
    };
    EXPECT_EQ(stored(), "Sähkö Oy|FI7944052020036082") << messages().join("\n").toStdString();
    ASSERT_NO_FATAL_FAILURE(typeInto("AS_NRO_HAK", "8"));
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(stored(), "Vesi Oy|FI2112345600000785");
}

// A biller whose IBAN was typed in its groups ("FI79 4405 2020 0360 82")
// was not found by the barcode's bare account: the window asked for a new
// biller. Accounts are compared without their blanks.
TEST_F(BarcodeWindow, ABarcodeTypedFindsTheBillerWhoseAccountIsStoredWithBlanks) {
    {
        platform::db::Database db = platform::db::Database::open(path);
        db.execute("UPDATE OASIAKK SET PANKKITILI = 'fi79 4405 2020 0360 82' WHERE HAKUNRO = 7");
    }
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    ASSERT_TRUE(kx::test::activate(*w));
    w->Toolbar1_ButtonClick("lukitse");
    prompts().clear();
    kx::test::click(w->Viivakoodi);
    w->Viivakoodi->selectAll();
    kx::test::typeText("479440520200360820048831500000000868516259619897100612\n");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(field(w, "AS_NRO_HAK")->text(), "7");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Sähkö Oy");
    platform::db::Database db = platform::db::Database::open(path);
    EXPECT_EQ(
        db.openRecordset("SELECT COUNT(*) FROM OASIAKK", platform::db::RecordsetType::Snapshot)
            .value(0)
            .toInt(),
        1);
}

// The barcode carries no invoice date, yet its due date less the biller's
// term was written over the date typed from the paper invoice (10.12.2026
// became the due date) and over the delivery date. A typed date stays; an
// empty box gets the worked-out date.
TEST_F(BarcodeWindow, ABarcodeKeepsTheInvoiceDateTyped) {
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    ASSERT_TRUE(kx::test::activate(*w));
    w->Toolbar1_ButtonClick("lukitse");
    prompts().clear();
    QLineEdit* date = field(w, "PAIVAYS");
    kx::test::click(date);
    date->selectAll();
    kx::test::typeText("10.12.2026\t");
    prompts().answer(platform::ui::answer::Yes);  // the barcode goes on
    kx::test::click(w->Viivakoodi);
    w->Viivakoodi->selectAll();
    kx::test::typeText("479440520200360820048831500000000868516259619897100612\n");
    EXPECT_EQ(field(w, "ERAPV")->text(), "12.6.2010");
    EXPECT_EQ(field(w, "AS_NRO_HAK")->text(), "7");
    EXPECT_EQ(field(w, "PAIVAYS")->text(), "10.12.2026");
    EXPECT_EQ(field(w, "TOIMITUSPV")->text(), "10.12.2026");
}

TEST_F(BarcodeWindow, ARefusedBarcodeFillsNothing) {
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("lukitse");
    w->Viivakoodi->setText("47944052020036082004883150000000086851625961989710061");
    prompts().clear();
    reg::barcodeEntered(*w);
    EXPECT_EQ(messages(), QStringList{"Viivakoodin pituus 53 merkkiä on virheellinen."});
    EXPECT_EQ(field(w, "AS_NRO_HAK")->text(), "");
    EXPECT_EQ(field(w, "LASKU_MK")->text(), "");
}

}  // namespace

// The purchase invoice definition names no report: its print and preview
// buttons are off, locked or released, where the guide had them print.
TEST_F(BarcodeWindow, ThePurchaseInvoiceWindowHasNoPrintOrPreview) {
    reg::RegisterWindow* w = open("Ostolaskut");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->label("lblReportName")->text(), "");
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        EXPECT_FALSE(w->button("tulosta")->isEnabled());
        EXPECT_FALSE(w->button("esikatsele")->isEnabled());
        w->Toolbar1_ButtonClick("lukitse");
    }
}

}  // namespace kx::test
