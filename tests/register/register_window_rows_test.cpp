// The invoice window's row grid on a small company: a product code filling
// its row, the header totals following the rows, the rows saved with the
// invoice on both engines, a grid whose load failed never saved, the row
// keys and the pick list, and the customer's payment term and due date.

#include "../platform/grid_driver.h"
#include "common/typing.h"
#include "register_window_fixture.h"

#include "core/locale_settings.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/field_wiring.h"
#include "register/fields/list_field_events.h"
#include "register/rows/grid_sums.h"
#include "register/rows/row_grid.h"

#include <QFile>

#include <QListWidget>

using namespace kx;
using kx::platform::DataControl;
using kx::test::Engine;
using kx::test::RegisterWindowTest;
namespace ui = kx::platform::ui;

namespace {

class InvoiceGrid : public RegisterWindowTest {
  protected:
    reg::RegisterWindow* w = nullptr;
    platform::grid::SpreadGrid* g = nullptr;

    void openOn(Engine engine) {
        if (!useCompany(engine)) GTEST_SKIP() << "no test server";
        company->db().execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros, "
            "AL_PROS) "
            "VALUES ('P7', 'Ruuvi', 'kpl', 12.4, 10, 24, 5)");
        w = open("Laskut");
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        g = w->grid1();
        ASSERT_TRUE(g);
        w->show();
        prompts().clear();
    }
    int col(const char* field) {
        const QStringList fields = g->property("columnFields").toStringList();
        for (int c = 1; c <= fields.size(); ++c)
            if (fields[c - 1].compare(field, Qt::CaseInsensitive) == 0) return c;
        return 0;
    }
    QString columnSum(const char* field) {
        QStringList cells;
        for (int row = 1; row <= g->rowCount(); ++row) cells << g->text(col(field), row);
        return reg::columnSumText(cells);
    }
    // Types a code into the code column and leaves the cell with Tab.
    void enterCode(int row, const QString& code) {
        g->setFocus();
        g->setActiveCell(col("Tuotekoodi"), row);
        kx::test::type(*g, code);
        kx::test::key(*g, Qt::Key_Tab);
    }
    QStringList stored(const QString& column) {
        auto rs = company->db().openRecordset(
            "SELECT " + column + " FROM Ajorivit WHERE Lasku_nro = 5003 ORDER BY Rivi",
            platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toText();
        return out;
    }
};

class InvoiceRows : public InvoiceGrid, public ::testing::WithParamInterface<Engine> {};

}  // namespace

TEST_P(InvoiceRows, ACodeFillsItsRowTheTotalsFollowAndTheRowsAreSavedWithTheInvoice) {
    openOn(GetParam());
    if (!w || !g) return;  // skipped, or failed in openOn
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    ASSERT_EQ(g->lastDataRow(), 2);
    enterCode(3, "p7");
    EXPECT_EQ(g->text(col("Tuotekoodi"), 3), "P7");
    EXPECT_EQ(g->text(col("Nimike"), 3), "Ruuvi");
    EXPECT_EQ(g->text(col("Yks"), 3), "kpl");
    EXPECT_EQ(g->number(col("Yks_hinta"), 3), platform::Money::fromUnits(10));
    EXPECT_EQ(g->number(col("Al_pros"), 3), platform::Money::fromUnits(5));
    EXPECT_EQ(g->number(col("Alv_pros"), 3), platform::Money::fromUnits(24));
    g->setText(col("Maara"), 3, "3");
    // 3 x 10,00 less 5 % is 28,50 net, 6,84 VAT, 35,34 in all.
    EXPECT_EQ(g->number(col("Yht_mk"), 3), *platform::Money::parse(u"35.34"));
    EXPECT_FALSE(field(w, "Yht_mk")->text().isEmpty());
    EXPECT_EQ(field(w, "Yht_mk")->text(), columnSum("Yht_mk"));
    EXPECT_EQ(field(w, "Alv_mk")->text(), columnSum("Alv_mk"));
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(stored("Tuotekoodi"), (QStringList{"P1", "P2", "P7"}));
    EXPECT_EQ(stored("Rivi"), (QStringList{"1", "2", "3"}));
    // Reopened, the same rows in their order.
    w->Toolbar1_ButtonClick("edellinen");
    w->Toolbar1_ButtonClick("seuraava");
    ASSERT_EQ(g->lastDataRow(), 3);
    EXPECT_EQ(g->text(col("Nimike"), 3), "Ruuvi");
    EXPECT_EQ(g->text(col("Nimike"), 1), "Suunnittelu");
}

// Regression: the look-up ran while the typed code was not yet in the cell,
// so a code typed and left with Tab or Enter filled nothing, and only F2 and
// leaving the cell again filled the row.
TEST_P(InvoiceRows, ACodeTypedAndLeftWithTabOrEnterFillsItsRow) {
    openOn(GetParam());
    if (!w || !g) return;
    struct Case {
        int key;
        int row;
    };
    for (const Case c : {Case{Qt::Key_Tab, 3}, Case{Qt::Key_Return, 4}}) {
        SCOPED_TRACE(c.key);
        g->setFocus();
        g->setActiveCell(col("Tuotekoodi"), c.row);
        kx::test::type(*g, "p7");
        kx::test::key(*g, c.key);
        EXPECT_EQ(g->text(col("Tuotekoodi"), c.row), "P7");
        EXPECT_EQ(g->text(col("Nimike"), c.row), "Ruuvi");
        EXPECT_EQ(g->number(col("Yks_hinta"), c.row), platform::Money::fromUnits(10));
    }
    // A rate with a decimal shows with it ("25,50", never "26").
    company->db().execute(
        "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros) "
        "VALUES ('P8', 'Mutteri', 'kpl', 12.55, 10, 25.5)");
    g->setActiveCell(col("Tuotekoodi"), 5);
    kx::test::type(*g, "p8");
    kx::test::key(*g, Qt::Key_Tab);
    EXPECT_EQ(g->text(col("Alv_pros"), 5), "25,50");
    // Leaving an unchanged code with F2 and Tab still looks it up again.
    g->setText(col("Nimike"), 3, "");
    g->setActiveCell(col("Tuotekoodi"), 3);
    kx::test::key(*g, Qt::Key_F2);
    kx::test::key(*g, Qt::Key_Tab);
    EXPECT_EQ(g->text(col("Nimike"), 3), "Ruuvi");
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceRows, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) {
                             return std::string(kx::test::engineName(info.param));
                         });

// A load that stopped part-way left the grid with fewer rows than stored,
// and the next save deleted the rows never shown.
TEST_F(RegisterWindowTest, AGridWhoseLoadFailedIsNeverSaved) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    auto* g = w->grid1();
    QStringList fields = g->property("columnFields").toStringList();
    const QStringList good = fields;
    fields[2] = "EI_SARAKETTA";
    g->setProperty("columnFields", fields);
    w->LueRivitiedot();
    g->setProperty("columnFields", good);
    g->setText(3, 1, "Muutettu");
    g->setChanged(true);
    EXPECT_FALSE(w->TallennaRivit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Nimike = 'Muutettu'"), 0);
    // A load that succeeds makes the grid savable again.
    w->LueRivitiedot();
    g->setText(3, 1, "Muutettu");
    g->setChanged(true);
    EXPECT_TRUE(w->TallennaRivit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Nimike = 'Muutettu'"), 1);
}

TEST_F(InvoiceGrid, AltDeleteRemovesASelectedRowAndTheSumsFollowAltInsertInserts) {
    openOn(Engine::SQLite);
    if (!w || !g) return;  // skipped, or failed in openOn
    w->Toolbar1_ButtonClick("vapauta");
    w->ForminLukitus("vapauta");
    g->setText(col("Maara"), 2, "1");
    g->setText(col("Yks_hinta"), 2, "10");
    const QString both = field(w, "Yht_mk")->text();
    g->setRowSelection(platform::grid::SpreadGrid::RowSelection::Single);
    g->setActiveCell(2, 2);
    g->selectRow(1);  // the view counts rows from 0
    ASSERT_EQ(g->selectedRows(), QList<int>{2});
    test::key(*g, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(g->lastDataRow(), 1);
    EXPECT_TRUE(g->isChanged());
    EXPECT_NE(field(w, "Yht_mk")->text(), both);
    EXPECT_EQ(field(w, "Yht_mk")->text(), columnSum("Yht_mk"));
    g->setActiveCell(2, 1);
    g->selectRow(0);
    test::key(*g, Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(g->lastDataRow(), 2);
    EXPECT_EQ(g->text(col("Nimike"), 1), "");
    EXPECT_EQ(g->text(col("Nimike"), 2), "Suunnittelu");
    // Control-Shift-Enter is neither search nor list upkeep.
    g->setActiveCell(col("Tuotekoodi"), 2);
    test::key(*g, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(RegisterWindowTest, TypingOpensThePickListWhoseKeysMoveItAndEnterWritesTheLine) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->show();
    auto* g = w->grid1();
    auto* list = qobject_cast<QListWidget*>(runtime::controlElement(w, "List1", 0));
    ASSERT_TRUE(list);
    // The first code-list column: column 6 here, with kpl, kg and h.
    runtime::setTag(list, "6 C YKSIKOT");
    list->clear();
    list->addItems({"kpl", "kg", "h"});
    w->ForminLukitus("vapauta");
    g->setActiveCell(6, 3);
    platform::grid::KeyPressEvent typed{'g'};
    reg::Grid1_KeyPress(*w, typed);
    EXPECT_EQ(typed.charCode, 'g');  // the letter goes into the cell too
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentRow(), 1);
    struct Step {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Home, 0},
                 {Qt::Key_Up, 0},   {Qt::Key_End, 2},  {Qt::Key_Up, 1}};
    for (const Step& s : steps) {
        platform::grid::KeyDownEvent e{s.key, Qt::NoModifier};
        reg::Grid1_KeyDown(*w, e);
        EXPECT_EQ(e.keyCode, 0);  // the cell stays where it is
        EXPECT_EQ(list->currentRow(), s.row);
    }
    EXPECT_EQ(g->activeColumn(), 6);
    EXPECT_EQ(g->activeRow(), 3);
    platform::grid::KeyDownEvent enter{Qt::Key_Return, Qt::NoModifier};
    reg::Grid1_KeyDown(*w, enter);
    EXPECT_EQ(g->text(6, 3), "kg");
    EXPECT_FALSE(list->isVisible());
    // Control-Enter keeps the column's code list, and the pick list follows.
    reg::ListFieldHost* lists = reg::listFieldHostOf(*w);
    ASSERT_TRUE(lists);
    lists->editor = [](const reg::EditorRequest&) { return std::optional<QString>("kpl\r\nltr"); };
    platform::grid::KeyDownEvent upkeep{Qt::Key_Return, Qt::ControlModifier};
    reg::Grid1_KeyDown(*w, upkeep);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "ltr");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Koodit WHERE KoodiNimi = 'YKSIKOT'"), 1);
}

TEST(PickListPlace, BelowThenAboveThenShortened) {
    struct Case {
        int below, cell, list, inner, top, height;
    } cases[] = {
        {100, 20, 150, 400, 100, 150},  // room below the cell
        {300, 20, 150, 400, 130, 150},  // above it
        {100, 20, 150, 200, 0, 80},     // above, shortened to the room there
    };
    for (const Case& k : cases) {
        const reg::PickListPlace p = reg::pickListPlace(k.below, k.cell, k.list, k.inner);
        EXPECT_EQ(p.top, k.top);
        EXPECT_EQ(p.height, k.height);
    }
}

TEST_F(RegisterWindowTest, LeavingAChangedCustomerSetsThePaymentTermAndTheDueDate) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->ForminLukitus("vapauta");
    reg::FieldHost* host = reg::fieldHostOf(*w);
    ASSERT_TRUE(host);
    field(w, "Paivays")->setText("28.2.2023");
    QLineEdit* customer = field(w, "As_nro");
    const int index = customer->property("index").toInt();
    QComboBox* terms = combo(w, "Combo1", 0);
    ASSERT_TRUE(terms);
    terms->setEditText("7 pv netto");
    // Unchanged: nothing but the hint.
    DataControl::setDataChanged(customer, false);
    reg::Text1_LostFocus(*w, index);
    EXPECT_EQ(terms->currentText(), "7 pv netto");
    type(customer, "1001");
    reg::Text1_LostFocus(*w, index);
    EXPECT_EQ(terms->currentText(), "14 pv netto");
    EXPECT_TRUE(DataControl::dataChanged(terms));
    EXPECT_EQ(field(w, "Erapv")->text(), "14.3.2023");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Alfa Oy");
}

TEST_F(InvoiceGrid, ControlEnterInTheCodeColumnSearchesAndFillsTheRow) {
    openOn(Engine::SQLite);
    if (!w || !g) return;
    w->ForminLukitus("vapauta");
    reg::FieldHost* host = reg::fieldHostOf(*w);
    ASSERT_TRUE(host);
    QStringList asked;
    host->search = [&](const reg::RelationSearch& s) {
        asked << s.table + "," + s.column + "," + s.third;
        return QString("P7");
    };
    g->setActiveCell(col("Tuotekoodi"), 3);
    platform::grid::KeyDownEvent shifted{Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier};
    reg::Grid1_KeyDown(*w, shifted);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(g->text(col("Tuotekoodi"), 3), "");
    platform::grid::KeyDownEvent search{Qt::Key_Return, Qt::ControlModifier};
    reg::Grid1_KeyDown(*w, search);
    EXPECT_EQ(asked, QStringList{"Tuotteet,Tuotekoodi,Nimike"});
    EXPECT_EQ(g->text(col("Tuotekoodi"), 3), "P7");
    EXPECT_EQ(g->text(col("Nimike"), 3), "Ruuvi");
    EXPECT_TRUE(g->isChanged());
    // Not the code column: no search.
    g->setActiveCell(col("Nimike"), 3);
    reg::Grid1_KeyDown(*w, search);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(InvoiceGrid, AHeadingSortsWhenSortingIsOnAndTheSaveRenumbers) {
    openOn(Engine::SQLite);
    if (!w || !g) return;
    reg::FieldHost* host = reg::fieldHostOf(*w);
    ASSERT_TRUE(host);
    QString setting = "1";
    host->definitionValue = [&](const QString& section, const QString& key) {
        return section == "Grid1 Sort" && key == "SortEnabled" ? setting : QString();
    };
    // Rows P1 (2 pcs) and P2 (3 pcs): by the quantity descending first.
    g->setText(col("Maara"), 1, "12");
    reg::Grid1_Click(*w, col("Maara"), 0);
    EXPECT_EQ(g->text(col("Tuotekoodi"), 1), "P1");  // "1" is not true
    setting = "tRuE";
    reg::Grid1_Click(*w, col("Maara"), 1);  // a data cell never sorts
    EXPECT_EQ(g->text(col("Tuotekoodi"), 1), "P1");
    g->setChanged(false);
    reg::Grid1_Click(*w, col("Maara"), 0);
    // 3 before 12: numbers compare as numbers.
    EXPECT_EQ(g->text(col("Tuotekoodi"), 1), "P2");
    EXPECT_EQ(g->text(col("Tuotekoodi"), 2), "P1");
    EXPECT_TRUE(g->isChanged());
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(stored("Tuotekoodi"), (QStringList{"P2", "P1"}));
    EXPECT_EQ(stored("Rivi"), (QStringList{"1", "2"}));
}

TEST_F(InvoiceGrid, TheColumnWidthsAreStoredOnlyAfterAWidthChange) {
    openOn(Engine::SQLite);
    if (!w || !g) return;
    const auto stored = [&] {
        QFile f(core::IkkunaTiedosto);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    w->close();
    EXPECT_FALSE(stored().contains("Grid1ColWidth")) << stored().toStdString();
    w = open("Laskut");
    ASSERT_TRUE(w);
    w->grid1()->events().columnWidthChanged(3);
    w->close();
    EXPECT_TRUE(stored().contains("Grid1ColWidth")) << stored().toStdString();
}

TEST_F(RegisterWindowTest,
       ThePurchaseInvoicesAmountFillsItsPayablesAccountAndFirstRowOnlyWhenChanged) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    // The billers live in the purchase ledger's company; the invoicing one
    // takes their table for this test.
    const QString billers = QStringLiteral(KX_SOURCE_DATA_DIR "/schema/tables/Oasiakk.sql");
    platform::db::runJetScript(company->db(), QString::fromUtf8(kx::test::readFileBytes(billers)),
                               "Oasiakk.sql", QFileInfo(billers).absolutePath());
    company->db().execute(
        "INSERT INTO OASIAKK (HAKUNRO, NIMI, OSTOVELKATILI, MENOTILI) VALUES (501, 'Toimittaja "
        "Oy', 2871, '4000')");
    company->db().execute(
        "INSERT INTO OSTOLASK (NRO, AS_NRO_HAK, PAIVAYS) VALUES (1, 501, #03/01/2025#)");
    dispatch::LomakeMaarittely = "OSTOLASK.FLD";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->ForminLukitus("vapauta");
    auto* g = w->grid1();
    QLineEdit* amount = field(w, "LASKU_MK");
    ASSERT_TRUE(amount);
    const int index = amount->property("index").toInt();
    g->setText(5, 1, "24");
    // Tabbing through without typing derives nothing.
    w->state.KentanAlkuteksti = amount->text();
    DataControl::setDataChanged(amount, true);
    reg::Text1_LostFocus(*w, index);
    EXPECT_EQ(field(w, "OSTOV_TILI")->text(), "");
    EXPECT_EQ(g->text(2, 1), "");
    w->state.KentanAlkuteksti = amount->text();
    type(amount, "100");
    reg::Text1_LostFocus(*w, index);
    EXPECT_EQ(field(w, "OSTOV_TILI")->text(), "2871");
    EXPECT_EQ(g->text(2, 1), "4000");
    EXPECT_EQ(g->number(6, 1), *platform::Money::parse(u"80.65"));
    EXPECT_EQ(g->number(7, 1), *platform::Money::parse(u"19.35"));
    EXPECT_EQ(g->number(8, 1), platform::Money::fromUnits(100));
    EXPECT_EQ(field(w, "KIRJAUS_MK")->text(), "100,00");
    // With two rows only the payables account may change.
    g->setText(4, 2, "Toinen rivi");
    field(w, "OSTOV_TILI")->clear();
    w->state.KentanAlkuteksti = amount->text();
    type(amount, "200");
    reg::Text1_LostFocus(*w, index);
    EXPECT_EQ(field(w, "OSTOV_TILI")->text(), "2871");
    EXPECT_EQ(g->number(8, 1), platform::Money::fromUnits(100));
}

TEST_F(InvoiceGrid, TheRightButtonMarksADeliveryAndLeavingADateCellCompletesIt) {
    openOn(Engine::SQLite);
    if (!w || !g) return;
    const QString kind = core::OhjelmaKoodi;
    core::OhjelmaKoodi = "LASKU";
    g->setText(col("Maara"), 1, "10");
    g->setText(col("TOIMITUSPAIVA"), 1, "1.3.2025");
    g->setText(col("TOIMITETTU"), 1, "6");
    std::vector<reg::DeliveryItem> offered;
    reg::Grid1_RightClick(*w, col("TOIMITETTU"), 1, {},
                          [&](const std::vector<reg::DeliveryItem>& items, const QPoint&) {
                              offered = items;
                              return 1;  // "Tallenna jälkitoimitus"
                          });
    ASSERT_GE(offered.size(), 8u);
    EXPECT_FALSE(offered[0].enabled);
    EXPECT_TRUE(offered[1].enabled);
    EXPECT_EQ(g->text(col("JTOIMITUSPAIVA"), 1),
              QDate::currentDate().toString(core::GetShortDateFormat()));
    EXPECT_EQ(g->number(col("JTOIMITETTU"), 1), platform::Money::fromUnits(4));
    // The code column and the headings show no menu.
    int shown = 0;
    const auto count = [&](const std::vector<reg::DeliveryItem>&, const QPoint&) {
        return ++shown, -1;
    };
    reg::Grid1_RightClick(*w, col("Tuotekoodi"), 1, {}, count);
    reg::Grid1_RightClick(*w, col("TOIMITETTU"), 0, {}, count);
    EXPECT_EQ(shown, 0);
    // The purchase ledger marks no deliveries.
    core::OhjelmaKoodi = "OSTOT";
    reg::Grid1_RightClick(*w, col("TOIMITETTU"), 1, {}, count);
    EXPECT_EQ(shown, 0);
    core::OhjelmaKoodi = "LASKU";

    // A typed date is completed when the cell is left; a text that is no
    // date empties it.
    g->setText(col("TOIMITUSPAIVA"), 2, "15.1.2025");
    platform::grid::LeaveCellEvent leave{col("TOIMITUSPAIVA"), 2, col("TOIMITETTU"), 2};
    reg::Grid1_LeaveCell(*w, leave);
    EXPECT_EQ(g->text(col("TOIMITUSPAIVA"), 2), "15.1.2025");
    g->setText(col("TOIMITUSPAIVA"), 2, "ei pvm");
    reg::Grid1_LeaveCell(*w, leave);
    EXPECT_EQ(g->text(col("TOIMITUSPAIVA"), 2), "");
    // The focus hint of the code column.
    g->setActiveCell(col("Tuotekoodi"), 1);
    g->events().focus(true);
    EXPECT_EQ(g->toolTip(), "Haku luettelosta = Control-Enter");
    g->setActiveCell(col("TOIMITUSPAIVA"), 1);
    g->events().focus(true);
    EXPECT_EQ(g->toolTip(), "Toimitustiedot = Oikeanpuoleinen painike");
    core::OhjelmaKoodi = kind;
}

TEST_F(RegisterWindowTest, TheModalTwinKeepsNoWidthsAndDerivesNoPaymentTerm) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    dispatch::LomakeMaarittely = "LASKUT.FLD";
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        ASSERT_TRUE(twin && twin->twin());
        twin->ForminLukitus("vapauta");
        QComboBox* terms = combo(twin, "Combo1", 0);
        terms->setEditText("7 pv netto");
        QLineEdit* customer = field(twin, "As_nro");
        type(customer, "1001");
        reg::Text1_LostFocus(*twin, customer->property("index").toInt());
        EXPECT_EQ(terms->currentText(), "7 pv netto");
        EXPECT_EQ(display(twin, "NIMI", "R 1")->text(), "Alfa Oy");  // the relation still fills
        DataControl::setDataChanged(customer, false);
        twin->grid1()->events().columnWidthChanged(3);
        twin->close();
    });
    reg::AvaaLomake(1, QString("Laskunro = 5002"));
    QFile f(core::IkkunaTiedosto);
    const QString stored =
        f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    EXPECT_FALSE(stored.contains("Grid1ColWidth")) << stored.toStdString();
}

// A grid of fixed capacity showed only its first rows, and the next save
// deleted the rest.
TEST_F(RegisterWindowTest, TheGridGrowsToHoldThreeHundredRowsAndSavesThemAll) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    for (int n = 3; n <= 300; ++n)
        company->db().execute(
            "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara) VALUES (5003, ?, ?, 1)",
            {n, QString("T%1").arg(n)});
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    auto* g = w->grid1();
    ASSERT_EQ(g->lastDataRow(), 300);
    EXPECT_EQ(g->text(2, 300), "T300");
    w->ForminLukitus("vapauta");
    g->setText(3, 300, "Viimeinen");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 300);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Rivi = 300 AND Nimike = 'Viimeinen'"), 1);
}

// Typed as a user types: a letter in a code-list cell opens its pick list,
// Down moves the choice and Enter writes the chosen line over what is being
// typed, and the cell's edit ends with the line in it.
TEST_F(RegisterWindowTest, ALineChosenWithEnterReplacesTheTypedLetter) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->resize(1100, 640);
    ASSERT_TRUE(kx::test::activate(*w));
    auto* g = w->grid1();
    auto* list = qobject_cast<QListWidget*>(runtime::controlElement(w, "List1", 0));
    ASSERT_TRUE(list);
    // The first code-list column: column 6 here, with kpl, kg and h.
    runtime::setTag(list, "6 C YKSIKOT");
    list->clear();
    list->addItems({"kpl", "kg", "h"});
    w->ForminLukitus("vapauta");
    g->scrollTo(g->model()->index(2, 5));
    kx::test::click(g->viewport(), g->cellRect(6, 3).translated(-g->viewport()->pos()).center());
    kx::test::typeText("g");
    ASSERT_TRUE(list->isVisible());
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(g->text(6, 3), "g");
    kx::test::press(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    kx::test::press(Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->text(6, 3), "h");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(g->isChanged());
}

// An invoice row made by a batch whose VAT was rounded otherwise (35,00 at
// 13,5 % stored as 4,73) showed as 4,72, and any edit of the invoice, even
// of another row, wrote 4,72 and a new total over it. A row nobody touches
// shows and keeps its stored amounts; a row typed into follows the form's
// rule, a half to the even cent.
TEST_F(InvoiceGrid, ARowNobodyTouchesKeepsItsStoredAmounts) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    company->db().execute(
        "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Maara, Yks_hinta, Al_pros, "
        "Al_mk, Al_veroton, Alv_pros, Alv_mk, Yht_mk) VALUES (5003, 3, 'H1', 'Huolto', 1, 35, 0, "
        "0, 35, 13.5, 4.73, 39.73)");
    w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    g = w->grid1();
    ASSERT_TRUE(g);
    w->show();
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    EXPECT_EQ(g->text(col("Alv_mk"), 3), "4,73");
    EXPECT_EQ(g->text(col("Yht_mk"), 3), "39,73");
    w->ForminLukitus("vapauta");
    // Another row's quantity typed anew and the invoice saved.
    g->setFocus();
    g->setActiveCell(col("Maara"), 2);
    kx::test::type(*g, "4");
    kx::test::key(*g, Qt::Key_Tab);
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(stored("Maara"), (QStringList{"1", "4", "1"}));
    EXPECT_EQ(stored("Alv_mk").value(2), "4.73");
    EXPECT_EQ(stored("Yht_mk").value(2), "39.73");
    // The row itself typed into: 35,00 × 13,5 % = 4,725 makes 4,72.
    g->setFocus();
    g->setActiveCell(col("Maara"), 3);
    kx::test::type(*g, "1");
    kx::test::key(*g, Qt::Key_Tab);
    EXPECT_EQ(g->text(col("Alv_mk"), 3), "4,72");
    EXPECT_EQ(g->text(col("Yht_mk"), 3), "39,72");
}
