// The first record of a new company typed as a user types it: the window on
// an empty table opens on a blank record; its header fields and two detail
// rows are typed with the keyboard and the mouse, and the window is closed
// with its own close. The header, both rows and the key linking them are in
// the database afterwards. Once the rows were written before the record had
// its key, and a closed first invoice kept its header without any rows.

#include "register_window_fixture.h"

#include "common/screenshot.h"
#include "common/typing.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "platform/db/database_file.h"
#include "platform/grid/spread_grid.h"

#include <QFile>
#include <QMenu>
#include <QToolBar>

using namespace kx;
using kx::test::RegisterWindowTest;
using platform::grid::SpreadGrid;

namespace {

// A field typed: its column and the keys (\t is Tab).
struct Typed {
    const char* column;
    const char* keys;
};

// One typing sequence: the company of a program kind with what it needs,
// the definition opened on its empty table, what is typed into the header
// and into the cells of two rows, and what the database holds afterwards.
struct Sequence {
    const char* name;
    const char* kind;                     // the program kind whose template the company is
    const char* definition;               // the form definition opened
    std::vector<const char*> statements;  // the company's other data
    std::vector<Typed> header;
    std::vector<std::vector<Typed>> rows;  // cells by column, typed in order
    const char* headerQuery;               // the stored header, one text
    const char* headerStored;
    const char* rowsQuery;  // the stored rows, one text each, in order
    std::vector<const char*> rowsStored;
};

// The sequence's name in the test's messages.
[[maybe_unused]] void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all = {
        {"SalesInvoice",
         "LASKU",
         "LASKUT.FLD",
         {"INSERT INTO Yhtio (Nimi, ALV_Laskenta) VALUES ('Testi Oy', '1')",
          "INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1001, 'Alfa Oy')",
          "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta_netto, Alv_pros) VALUES "
          "('P7', 'Ruuvi', 'kpl', 10, 24)",
          "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta_netto, Alv_pros) VALUES "
          "('P8', 'Mutteri', 'kpl', 2.5, 24)"},
         {{"Paivays", "1.3.2025\t"}, {"As_nro", "1001\t"}},
         {{{"Tuotekoodi", "p7\t"}, {"Maara", "3\t"}}, {{"Tuotekoodi", "P8\t"}, {"Maara", "4\t"}}},
         "SELECT Format(Laskunro) & '/' & Format(As_nro) & '/' & Format(Paivays, 'yyyy-mm-dd') & "
         "'/' & Format(ALV_netto, '0.00') FROM Laskut",
         "1001/1001/2025-03-01/40.00",
         "SELECT Format(Lasku_nro) & '/' & Format(Rivi) & '/' & Tuotekoodi & '/' & Nimike & '/' & "
         "Format(Maara) & '/' & Format(Yks_hinta, '0.00') & '/' & Format(Al_veroton, '0.00') "
         "FROM Ajorivit ORDER BY Rivi",
         {"1001/1/P7/Ruuvi/3/10.00/30.00", "1001/2/P8/Mutteri/4/2.50/10.00"}},
        {"PurchaseInvoice",
         "OSTOT",
         "OSTOLASK.FLD",
         {"INSERT INTO Yhtio (Nimi) VALUES ('Testi Oy')",
          "INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (7, 'Toimittaja Oy')"},
         // The invoice's biller, dates and sum, without which an invoice
         // with rows is not stored unasked.
         {{"LASKUNRO", "A-77\t"},
          {"PAIVAYS", "2.3.2025\t"},
          {"AS_NRO_HAK", "7\t"},
          {"ERAPV", "16.3.2025\t"},
          {"LASKU_MK", "174\t"}},
         {{{"TILI", "4000\t"}, {"ALV_PROS", "24\t"}, {"YHTEENSA", "124\t"}},
          {{"TILI", "4010\t"}, {"YHTEENSA", "50\t"}}},
         "SELECT Format(NRO) & '/' & LASKUNRO & '/' & Format(AS_NRO_HAK) & '/' & "
         "Format(KIRJAUS_MK, '0.00') FROM OSTOLASK",
         "1001/A-77/7/174.00",
         "SELECT Format(LASKU_NRO) & '/' & Format(RIVI) & '/' & Format(TILI) & '/' & "
         "Format(KIRJAUS_MK, '0.00') & '/' & Format(YHTEENSA, '0.00') FROM ORIVIT ORDER BY RIVI",
         {"1001/1/4000/100.00/124.00", "1001/2/4010/50.00/50.00"}},
        {"RentInvoice",
         "VUOKR",
         "VUOKRALASKUT.FLD",
         {"INSERT INTO Yhtio (Nimi) VALUES ('Testi Oy')",
          "INSERT INTO Vuokralaiset (Asiakasnumero, Nimi) VALUES ('A1', 'Vuokralainen')"},
         {{"Paivays", "1.4.2025\t"}, {"As_nro", "A1\t"}},
         {{{"Nimike", "Vuokra\t"}, {"Yhteensä mk", "500\t"}},
          {{"Nimike", "Vesi\t"}, {"Yhteensä mk", "25\t"}}},
         "SELECT Format(Laskunro) & '/' & As_nro & '/' & Format(Yht_mk, '0.00') FROM Laskut",
         "1001/A1/525.00",
         "SELECT Format(Laskunumero) & '/' & Format(Rivi) & '/' & Nimike & '/' & "
         "Format([Yhteensä mk], '0.00') FROM Laskurivit ORDER BY Rivi",
         {"1001/1/Vuokra/500.00", "1001/2/Vesi/25.00"}},
        {"EnglishInvoice",
         "INVOI",
         "Invoices.fld",
         {"INSERT INTO company (Name) VALUES ('Test Ltd')",
          "INSERT INTO customers (customer_id, name) VALUES (1001, 'Acme')",
          "INSERT INTO products (product_id, name, unit, price_excl_vat, vat_percent) VALUES "
          "('P7', 'Screw', 'pcs', 10, 24)",
          "INSERT INTO products (product_id, name, unit, price_excl_vat, vat_percent) VALUES "
          "('P8', 'Nut', 'pcs', 2.5, 24)"},
         {{"date", "1.3.2025\t"}, {"customer_id", "1001\t"}},
         {{{"product_id", "p7\t"}, {"amount", "3\t"}}, {{"product_id", "P8\t"}, {"amount", "4\t"}}},
         "SELECT Format(invoice_id) & '/' & Format(customer_id) & '/' & "
         "Format(total_excl_vat, '0.00') FROM invoices",
         "1001/1001/40.00",
         "SELECT Format(invoice_id) & '/' & Format([row]) & '/' & product_id & '/' & product_name "
         "& '/' & Format(amount) & '/' & Format(total_excl_vat, '0.00') FROM invoice_rows "
         "ORDER BY [row]",
         {"1001/1/P7/Screw/3/30.00", "1001/2/P8/Nut/4/10.00"}},
    };
    return all;
}

class FirstRecord : public RegisterWindowTest, public ::testing::WithParamInterface<Sequence> {
  protected:
    // An empty company of the kind, current, with the sequence's data.
    void useKind(const Sequence& s) {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::OhjelmaKoodi = QString::fromLatin1(s.kind);
        core::setEdition(core::OhjelmaKoodi == "INVOI" ? QStringLiteral("UK")
                                                       : QStringLiteral("FI"));
        const QString ext = platform::db::databaseExtension();
        path_ = folder + QString::fromLatin1(s.kind) + "001" + ext;
        ASSERT_TRUE(QFile::copy(
            kx::test::dataPath("templates/" + QString::fromLatin1(s.kind) + ext), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path_;
        db_ = platform::db::Database::open(path_);
        for (const char* statement : s.statements) db_.execute(QString::fromUtf8(statement));
    }
    void TearDown() override {
        db_ = platform::db::Database();
        core::TietokantaPolku.clear();
        core::setUserLocale(std::nullopt);
        core::setEdition(QStringLiteral("FI"));
        RegisterWindowTest::TearDown();
    }
    QStringList stored(const char* sql) {
        QStringList out;
        for (auto rs =
                 db_.openRecordset(QString::fromUtf8(sql), platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }
    reg::RegisterWindow* openOnEmptyTable(const Sequence& s) {
        dispatch::LomakeMaarittely = QString::fromLatin1(s.definition);
        reg::AvaaLomake();
        reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
        if (!w) return nullptr;
        w->resize(1100, 640);
        EXPECT_TRUE(kx::test::activate(*w));
        return w;
    }
    static int columnOf(SpreadGrid* g, const char* column) {
        const QStringList fields = g->property("columnFields").toStringList();
        for (int c = 1; c <= fields.size(); ++c)
            if (fields[c - 1].compare(QString::fromUtf8(column), Qt::CaseInsensitive) == 0)
                return c;
        return 0;
    }
    // A click into the cell, scrolled into view first as a user scrolls.
    static void clickCell(SpreadGrid* g, int col, int row) {
        g->scrollTo(g->model()->index(row - 1, col - 1));
        QApplication::processEvents();
        const QRect cell = g->cellRect(col, row).translated(-g->viewport()->pos());
        kx::test::click(g->viewport(), cell.center());
    }
    // The header fields and the rows typed as the sequence has them.
    void typeRecord(reg::RegisterWindow* w, const Sequence& s) {
        for (const Typed& t : s.header) {
            QLineEdit* box = field(w, QString::fromUtf8(t.column));
            ASSERT_TRUE(box) << t.column;
            // A field the new record fills (the invoice's date) is typed over.
            kx::test::click(box);
            kx::test::press(Qt::Key_A, Qt::ControlModifier);
            kx::test::typeText(QString::fromUtf8(t.keys));
        }
        SpreadGrid* g = w->grid1();
        for (int row = 1; row <= int(s.rows.size()); ++row)
            for (const Typed& t : s.rows[row - 1]) {
                const int col = columnOf(g, t.column);
                ASSERT_GT(col, 0) << t.column;
                clickCell(g, col, row);
                kx::test::typeText(QString::fromUtf8(t.keys));
            }
    }
    void pressNewOnce(bool pending);
    QString path_;
    platform::db::Database db_;
};

class FirstRecordGrid : public FirstRecord {};

}  // namespace

TEST_P(FirstRecord, TheHeaderAndBothRowsAreStoredWhenTheWindowIsClosed) {
    const Sequence& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(useKind(s));
    reg::RegisterWindow* w = openOnEmptyTable(s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_EQ(text(w, "Text1", 0)->text(), "1001");
    ASSERT_EQ(stored(s.headerQuery), QStringList());
    ASSERT_NO_FATAL_FAILURE(typeRecord(w, s));
    kx::test::keepPicture(*w, (QByteArray("first_record_") + s.name + ".png").constData());
    prompts().clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(stored(s.headerQuery), QStringList{QString::fromUtf8(s.headerStored)});
    QStringList rows;
    for (const char* r : s.rowsStored) rows << QString::fromUtf8(r);
    EXPECT_EQ(stored(s.rowsQuery), rows);
}

INSTANTIATE_TEST_SUITE_P(Forms, FirstRecord, ::testing::ValuesIn(sequences()),
                         [](const auto& info) { return std::string(info.param.name); });

// "Lisää uusi" once on the filled first record: it is stored with its rows,
// and the window moves on to a new empty record (a sales invoice by the
// popup's first choice, picked with the keyboard).
TEST_P(FirstRecord, OnePressOfNewStoresTheRecordAndShowsANewEmptyOne) { pressNewOnce(false); }

// The same with the last quantity still in its cell's editor: the first
// click only ends that edit, as any toolbar click does, and the next one
// stores the record with both rows and moves on.
TEST_P(FirstRecord, NewWithACellStillEditedEndsTheEditThenStoresItsRowToo) { pressNewOnce(true); }

void FirstRecord::pressNewOnce(bool pending) {
    Sequence s = GetParam();
    Typed& last = s.rows.back().back();
    std::string lastKeys = last.keys;
    if (pending) lastKeys.pop_back();  // typed without its Tab
    last.keys = lastKeys.c_str();
    ASSERT_NO_FATAL_FAILURE(useKind(s));
    reg::RegisterWindow* w = openOnEmptyTable(s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_NO_FATAL_FAILURE(typeRecord(w, s));
    ASSERT_EQ(w->grid1()->isEditing(), pending);
    prompts().clear();
    onWindow("MnuPopUp", [](QWidget* menu) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QAction* add = w->button("uusi");
    ASSERT_TRUE(add && add->isEnabled());
    if (pending) {
        kx::test::click(w->Toolbar1->widgetForAction(add));
        EXPECT_FALSE(w->grid1()->isEditing());
        EXPECT_EQ(text(w, "Text1", 0)->text(), "1001");
        EXPECT_EQ(stored(s.headerQuery), QStringList());
    }
    kx::test::click(w->Toolbar1->widgetForAction(add));
    const QString definition = QString::fromLatin1(s.definition).toUpper();
    if (definition == "LASKUT.FLD" || definition == "INVOICES.FLD") expectAllWindowsHandled();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(stored(s.headerQuery).value(0), QString::fromUtf8(s.headerStored));
    QStringList rows;
    for (const char* r : s.rowsStored) rows << QString::fromUtf8(r);
    EXPECT_EQ(stored(s.rowsQuery), rows);
    // The window shows the next record, stored with its key and empty.
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    EXPECT_EQ(w->grid1()->lastDataRow(), 0);
    for (const Typed& t : s.header)
        if (QString::fromLatin1(t.column).compare("Paivays", Qt::CaseInsensitive) != 0 &&
            QString::fromLatin1(t.column) != "date")  // a new invoice is dated today
            EXPECT_EQ(field(w, QString::fromUtf8(t.column))->text(), "") << t.column;
    EXPECT_EQ(w->Data1.recordset().recordCount(), 2);
}

namespace {

class NewAfterRows : public RegisterWindowTest {};

}  // namespace

// A row typed into the last invoice and "Lisää uusi" pressed at once: the row
// is the last invoice's, and no other invoice takes the grid's rows on the way
// to the new one (the first invoice of the table once got them).
TEST_F(NewAfterRows, TheTypedRowsStayWithTheirOwnInvoice) {
    ASSERT_TRUE(useCompany(kx::test::Engine::SQLite));
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->resize(1100, 640);
    ASSERT_TRUE(kx::test::activate(*w));
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    SpreadGrid* g = w->grid1();
    const QStringList fields = g->property("columnFields").toStringList();
    const int name = int(fields.indexOf("NIMIKE")) + 1;
    ASSERT_GT(name, 0);
    g->scrollTo(g->model()->index(0, name - 1));
    kx::test::click(g->viewport(), g->cellRect(name, 1).translated(-g->viewport()->pos()).center());
    kx::test::typeText("Uusi nimike\t");
    prompts().clear();
    onWindow("MnuPopUp", [](QWidget* menu) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    kx::test::click(w->Toolbar1->widgetForAction(w->button("uusi")));
    expectAllWindowsHandled();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5004");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003 AND Rivi = 1 AND "
                    "Nimike = 'Uusi nimike'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5001 AND Nimike = "
                    "'Suunnittelu'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004"), 0);
    core::setUserLocale(std::nullopt);
}

// The window closed while the last quantity is still in its cell's editor:
// the first close only ends the edit, so that the row's amount and the totals
// show; the second writes the record with both rows. The close used to end
// the edit inside the record check and then close without writing anything.
TEST_P(FirstRecord, AClosePendingInACellEndsTheEditAndTheNextCloseStoresAll) {
    Sequence s = GetParam();
    Typed& last = s.rows.back().back();  // typed without its Tab
    std::string lastKeys = last.keys;
    lastKeys.pop_back();
    last.keys = lastKeys.c_str();
    ASSERT_NO_FATAL_FAILURE(useKind(s));
    reg::RegisterWindow* w = openOnEmptyTable(s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_NO_FATAL_FAILURE(typeRecord(w, s));
    ASSERT_TRUE(w->grid1()->isEditing());
    prompts().clear();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->grid1()->isEditing());
    EXPECT_EQ(stored(s.headerQuery), QStringList());
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(stored(s.headerQuery), QStringList{QString::fromUtf8(s.headerStored)});
    QStringList rows;
    for (const char* r : s.rowsStored) rows << QString::fromUtf8(r);
    EXPECT_EQ(stored(s.rowsQuery), rows);
}

// A product code and a quantity typed into a row and left by each way a user
// leaves a cell: the code fills the row from the product, the quantity gives
// the row's amount and the header's total as soon as the cell is left.
TEST_F(FirstRecordGrid, ACellLeftByKeyOrMouseFillsTheRowAndTheTotals) {
    const Sequence& s = sequences().front();
    ASSERT_NO_FATAL_FAILURE(useKind(s));
    reg::RegisterWindow* w = openOnEmptyTable(s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    SpreadGrid* g = w->grid1();
    const int code = columnOf(g, "Tuotekoodi"), quantity = columnOf(g, "Maara");
    const int net = columnOf(g, "Al_veroton"), name = columnOf(g, "Nimike");
    enum class Leave { Tab, Enter, ClickCell, ClickField };
    const struct Case {
        const char* how;
        Leave leave;
    } cases[] = {{"Tab", Leave::Tab},
                 {"Enter", Leave::Enter},
                 {"a click on another cell", Leave::ClickCell},
                 {"a click on a header field", Leave::ClickField}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ++row;
        const auto leave = [&] {
            switch (c.leave) {
                case Leave::Tab:
                    kx::test::press(Qt::Key_Tab);
                    break;
                case Leave::Enter:
                    kx::test::press(Qt::Key_Return);
                    break;
                case Leave::ClickCell:
                    clickCell(g, name, row + 5);
                    break;
                case Leave::ClickField:
                    kx::test::click(field(w, "Viitteenne2"));
                    break;
            }
        };
        clickCell(g, code, row);
        kx::test::typeText("p7");
        leave();
        EXPECT_EQ(g->text(code, row), "P7");
        EXPECT_EQ(g->text(name, row), "Ruuvi");
        EXPECT_EQ(g->text(columnOf(g, "Yks_hinta"), row), "10,0000");
        clickCell(g, quantity, row);
        kx::test::typeText("3");
        leave();
        EXPECT_EQ(g->text(net, row), "30,00");
        EXPECT_EQ(field(w, "ALV_netto")->text(), QString::number(30 * row) + ",00");
    }
    // A day and month typed into a row's date are completed when the cell is left.
    const int delivered = columnOf(g, "TOIMITUSPAIVA");
    clickCell(g, delivered, 1);
    kx::test::typeText("1.3\t");
    QString typed = "1.3";
    EXPECT_EQ(g->text(delivered, 1), core::TaydennaPvm(typed));
    EXPECT_NE(g->text(delivered, 1), "1.3");
}
