// The invoice window's row grid on a small company: a product code filling
// its row, the header totals following the rows, the rows saved with the
// invoice on both engines, a grid whose load failed never saved, the row
// keys and the pick list, and the customer's payment term and due date.

#include "register_window_fixture.h"
#include "../platform/grid_driver.h"

#include "core/locale_settings.h"
#include "register/field_events.h"
#include "register/field_exit_events.h"
#include "register/field_wiring.h"
#include "register/grid_sums.h"
#include "register/row_grid.h"

#include <QListWidget>

using namespace kx;
using kx::platform::DataControl;
using kx::test::Engine;
using kx::test::RegisterWindowTest;
namespace ui = kx::platform::ui;

namespace {

class InvoiceRows : public RegisterWindowTest, public ::testing::WithParamInterface<Engine> {
  protected:
    reg::RegisterWindow* w = nullptr;
    platform::grid::SpreadGrid* g = nullptr;

    void openOn(Engine engine) {
        if (!useCompany(engine)) GTEST_SKIP() << "no test server";
        company->db().execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros, AL_PROS) "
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
    // Types a code into the code column and leaves the cell.
    void enterCode(int row, const QString& code) {
        g->setText(col("Tuotekoodi"), row, code);
        g->setChanged(true);
        reg::Grid1_EditMode(*w, {col("Tuotekoodi"), row, false, true});
    }
    QStringList stored(const QString& column) {
        auto rs = company->db().openRecordset("SELECT " + column + " FROM Ajorivit WHERE Lasku_nro = 5003 ORDER BY Rivi",
                                              platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toText();
        return out;
    }
};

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

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceRows, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return std::string(kx::test::engineName(info.param)); });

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

TEST_P(InvoiceRows, AltDeleteRemovesASelectedRowAndTheSumsFollowAltInsertInserts) {
    if (GetParam() != Engine::SQLite) GTEST_SKIP() << "one engine is enough for keys";
    openOn(GetParam());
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
    } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}, {Qt::Key_End, 2},
                 {Qt::Key_Up, 1}};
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
