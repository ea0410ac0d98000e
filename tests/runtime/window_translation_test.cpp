/*
 * Runs the three translation calls on real widgets, against a small English-Finnish table that
 * stands in for the built-in ones. The fixture puts the table, edition and language into state
 * shared through kx::core, so a test that needs another edition, language or program kind must set
 * it before the call it checks. Each test then builds its widgets, makes the call and reads the
 * captions back. TranslForm looks up the texts the widgets show, TranslToolbar goes first by a
 * button's object name, and TranslMenus goes by tags, control indexes and names.
 */
#include "runtime/window_translation.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/translation.h"
#include "runtime/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace core = kx::core;
using kx::runtime::TranslForm;
using kx::runtime::TranslMenus;
using kx::runtime::TranslToolbar;

namespace {

// English goes in the first of the seven columns and Finnish in the third; the rest stay empty.
// The literals hold letters such as ä, hence fromUtf8.
core::TranslationTable::Row row(const char* english, const char* finnish) {
    return {QString::fromUtf8(english), {}, QString::fromUtf8(finnish), {}, {}, {}, {}};
}

// English texts and their Finnish translations, in search order.
core::TranslationTable testTable() {
    // A new row must go in at its sorted place, as "Help" stands before "Help contents", or the
    // order check in SetUp stops every test of the fixture.
    return core::TranslationTable({
        row("About", "Tietoja"),
        row("Add new", "Lisää uusi"),
        row("Add row", "Lisää rivi"),
        row("Arrange icons", "Järjestä kuvakkeet"),
        row("Cancel", "Peruuta"),
        row("Cascade", "Limittäin"),
        row("Customer", "Asiakas"),
        row("Delete", "Poista"),
        row("Edit", "Muokkaa"),
        row("Enter payment of this invoice", "Maksun kirjaus"),
        row("Find", "Etsi"),
        row("Help", "Ohje"),
        row("Help contents", "Ohjeen sisältö"),
        row("Invoicing", "Laskutus"),
        row("Name", "Nimi"),
        row("Next", "Seuraava"),
        row("Open", "Avaa"),
        row("Paid", "Maksettu"),
        row("Previous", "Edellinen"),
        row("Print", "Tulosta"),
        row("Save", "Tallenna"),
        row("Tile horizontally", "Vaakasuoraan"),
        row("Tile vertically", "Pystysuoraan"),
        row("Unpaid", "Maksamatta"),
        row("Window", "Ikkuna"),
    });
}

class WindowTranslation : public ::testing::Test {
  protected:
    void SetUp() override {
        core::resetContext();
        core::TranslationTable table = testTable();
        // Zero means that no row is out of order. The check has to come before the move below,
        // which gives the table's contents away. A failure here leaves SetUp at once, and the test
        // body is not run.
        ASSERT_EQ(table.firstRowOutOfOrder(), 0);
        core::setTranslationTable(std::move(table));
        core::setEdition("UK");
        core::KayttoKieli = "FIN";
    }
    void TearDown() override {
        // Loads the built-in tables again, so that tests outside this fixture, run later in the
        // same process, don't meet the small table. This runs even when the assertion in SetUp
        // fails.
        core::resetContext();
        core::loadBuiltInTables(kx::test::dataPath(""));
    }
};

// A window with one control of each kind the walk knows.
struct SampleWindow {
    // Parent of the controls below, which it deletes when the struct goes; the pointers own
    // nothing.
    QWidget window;
    QLabel* label;
    QPushButton* button;
    QPushButton* picture;
    QGroupBox* frame;
    QLineEdit* text;
    QListWidget* list;
    QComboBox* combo;
    QTableWidget* grid;
    QTabWidget* tabs;

    SampleWindow() {
        window.setWindowTitle("Customer");
        auto* layout = new QHBoxLayout(&window);
        label = new QLabel("Name", &window);
        label->setToolTip("Customer");
        button = new QPushButton("Open", &window);
        button->setToolTip("Find");
        picture = new QPushButton("Open", &window);
        // This property sets the button apart from the plain one above. Both read "Open", yet only
        // the plain one becomes "Avaa", while the tooltip is translated on both.
        picture->setProperty("controlKind", "SSCommand");
        picture->setToolTip("Print");
        frame = new QGroupBox("Customer", &window);
        text = new QLineEdit("Name", &window);
        text->setToolTip("Name");
        list = new QListWidget(&window);
        list->addItems({"Paid", "Unpaid"});
        combo = new QComboBox(&window);
        combo->addItems({"Paid", "Unpaid", "Elsewhere"});
        grid = new QTableWidget(2, 2, &window);
        grid->setHorizontalHeaderLabels({"Name", "Paid"});
        for (int r = 0; r < 2; ++r) {
            auto* cell = new QComboBox;
            cell->addItems({"Paid", "Unpaid"});
            // Row 0 selects item 0 and row 1 item 1, so a translation that refilled the list and
            // lost the selection would show up in at least one row.
            cell->setCurrentIndex(r);
            grid->setCellWidget(r, 1, cell);
        }
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "Invoicing");
        tabs->setTabToolTip(0, "Help");
        // The list type is spelled out because the pointers have different classes, and a bare
        // braced list would give the loop no common type to deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{label, button, picture, frame, text, list,
                                                          combo, grid, tabs})
            layout->addWidget(w);
    }
    // Only column 1 holds combo boxes. A row without one gives null, so callers stay within rows 0
    // and 1.
    QComboBox* cell(int r) { return qobject_cast<QComboBox*>(grid->cellWidget(r, 1)); }
};

TEST_F(WindowTranslation, TranslFormTranslatesEveryKindOfControl) {
    SampleWindow s;
    TranslForm(&s.window);
    EXPECT_EQ(s.window.windowTitle(), "Asiakas");
    EXPECT_EQ(s.label->text(), "Nimi");
    EXPECT_EQ(s.label->toolTip(), "Asiakas");
    EXPECT_EQ(s.button->text(), "Avaa");
    EXPECT_EQ(s.button->toolTip(), "Etsi");
    EXPECT_EQ(s.picture->text(), "Open");  // a picture button: its tooltip only
    EXPECT_EQ(s.picture->toolTip(), "Tulosta");
    EXPECT_EQ(s.frame->title(), "Asiakas");
    EXPECT_EQ(s.text->text(), "Name");  // text boxes keep their contents
    EXPECT_EQ(s.text->toolTip(), "Nimi");
    EXPECT_EQ(s.list->item(0)->text(), "Paid");  // list boxes keep their items
    EXPECT_EQ(s.combo->itemText(0), "Maksettu");
    EXPECT_EQ(s.combo->itemText(1), "Maksamatta");
    EXPECT_EQ(s.combo->itemText(2), "Elsewhere");  // not in the table: unchanged
    EXPECT_EQ(s.grid->horizontalHeaderItem(0)->text(), "Nimi");
    EXPECT_EQ(s.grid->horizontalHeaderItem(1)->text(), "Maksettu");
    // These combo boxes are contents of the grid and also descendants of the window, so a walk
    // over the controls could reach them by two routes. The items must still be translated once,
    // with their count and the selected row kept.
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(s.cell(r)->count(), 2);
        EXPECT_EQ(s.cell(r)->itemText(0), "Maksettu");  // translated once, not twice
        EXPECT_EQ(s.cell(r)->itemText(1), "Maksamatta");
        EXPECT_EQ(s.cell(r)->currentIndex(), r);
    }
    EXPECT_EQ(s.tabs->tabText(0), "Laskutus");
    EXPECT_EQ(s.tabs->tabToolTip(0), "Ohje");
}

TEST_F(WindowTranslation, AffixesStayAroundTheTranslation) {
    QWidget window;
    // Only the middle part has a row in the table: "1. " and the trailing space are set aside for
    // the lookup and put back around "Nimi".
    auto* label = new QLabel("1. Name ", &window);
    auto* unknown = new QLabel("Nothing like this", &window);
    TranslForm(&window);
    EXPECT_EQ(label->text(), "1. Nimi ");
    EXPECT_EQ(unknown->text(), "Nothing like this");
}

TEST_F(WindowTranslation, MenuItemsOfTheWindowAreTranslatedButNotAnotherWindowsControls) {
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("Help");
    QAction* item = menu->addAction("About");
    item->setToolTip("Help contents");
    QAction* plain = menu->addAction("Open");
    // The dialog is a child of the window in the object tree, but the Qt::Dialog flag makes it a
    // window of its own. A search through all descendants would find its label, and "Name" does
    // have a translation, so the walk has to stop at the dialog.
    auto* dialog = new QWidget(&window, Qt::Dialog);
    auto* foreign = new QLabel("Name", dialog);
    TranslForm(&window);
    EXPECT_EQ(menu->title(), "Ohje");
    EXPECT_EQ(item->text(), "Tietoja");
    EXPECT_EQ(item->toolTip(), "Ohjeen sisältö");
    EXPECT_EQ(plain->text(), "Avaa");
    EXPECT_EQ(foreign->text(), "Name");
}

TEST_F(WindowTranslation, TheFinnishEditionChangesNothing) {
    // The language is still "FIN" from SetUp, so the edition alone is what holds the translation
    // back.
    core::setEdition("FI");
    SampleWindow s;
    TranslForm(&s.window);
    EXPECT_EQ(s.window.windowTitle(), "Customer");
    EXPECT_EQ(s.label->text(), "Name");
    EXPECT_EQ(s.combo->itemText(0), "Paid");
    EXPECT_EQ(s.grid->horizontalHeaderItem(0)->text(), "Name");

    QToolBar toolbar;
    QAction* add = toolbar.addAction("+");
    // In the UK edition this key would give the tooltip "Lisää uusi", so an unchanged "Lisää"
    // shows that the key was not acted on.
    add->setObjectName("uusi");
    add->setToolTip("Lisää");
    TranslToolbar(&s.window, &toolbar);
    EXPECT_EQ(add->toolTip(), "Lisää");

    QMainWindow main;
    main.setWindowTitle("Invoicing");
    QAction* tagged = main.menuBar()->addMenu("x")->addAction("Asiakkaat");
    // The tag has a translation, "Asiakas", which would replace the caption if tags were followed
    // in this edition.
    kx::runtime::setTag(tagged, "Customer");
    TranslMenus(&main);
    EXPECT_EQ(tagged->text(), "Asiakkaat");
    EXPECT_EQ(main.windowTitle(), "Invoicing");
}

// One toolbar button and the tooltip it should end up with. An empty expected text means that the
// tooltip is cleared: "lista" starts with "Lista" and afterwards reads "+", the button's own text.
struct ToolbarCase {
    const char* key;
    const char* designTip;
    const char* programKind;
    const char* expected;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ToolbarTips : public WindowTranslation, public ::testing::WithParamInterface<ToolbarCase> {};

TEST_P(ToolbarTips, FollowTheButtonKey) {
    const ToolbarCase& c = GetParam();
    // Set before the call because the same key can depend on it: "paivita" keeps "Maksu" under
    // BOOKK but becomes "Maksun kirjaus" under INVOI.
    core::OhjelmaKoodi = c.programKind;
    QWidget window;
    QToolBar toolbar(&window);
    QAction* button = toolbar.addAction("+");
    button->setObjectName(c.key);
    button->setToolTip(QString::fromUtf8(c.designTip));
    TranslToolbar(&window, &toolbar);
    // Without a tooltip of its own a button shows its text, as Qt does.
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(button->toolTip(), expected.isEmpty() ? button->text() : expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToolbarTips,
    ::testing::Values(
        ToolbarCase{"uusi", "Uusi", "BOOKK", "Lisää uusi"},
        ToolbarCase{"poista", "Poista", "BOOKK", "Poista"},
        ToolbarCase{"lista", "Lista", "BOOKK", ""},
        ToolbarCase{"etsi", "Etsi", "BOOKK",
                    "Etsi (Ctrl-F) Seuraava (F3) Edellinen (Shift-F3)"},
        ToolbarCase{"tulosta", "Tulosta", "BOOKK", "Tulosta"},
        ToolbarCase{"tallenna", "Tallenna", "BOOKK", "Tallenna"},
        ToolbarCase{"edellinen", "x", "BOOKK", "Edellinen (Ctrl-PageUp)"},
        ToolbarCase{"seuraava", "x", "BOOKK", "Seuraava (Ctrl-PageDown)"},
        ToolbarCase{"lisaarivi", "x", "BOOKK", "Lisää rivi (Alt-Insert)"},
        ToolbarCase{"undo", "Kumoa", "BOOKK", ""},
        ToolbarCase{"help", "Ohje", "BOOKK", ""},
        ToolbarCase{"paivita", "Maksu", "BOOKK", "Maksu"},
        ToolbarCase{"paivita", "Maksu", "INVOI", "Maksun kirjaus"},
        ToolbarCase{"Uusi", "Add new", "BOOKK", "Lisää uusi"},  // keys compare exactly
        ToolbarCase{"muu", "Print", "BOOKK", "Tulosta"}),       // second pass
    [](const auto& info) {
        // Test names must be unique, and "paivita" occurs twice, so the program kind is added:
        // paivita_BOOKK and paivita_INVOI. A new case needs a new pair, made of letters, digits
        // and underscores only.
        return std::string(info.param.key) + "_" + info.param.programKind;
    });

TEST_F(WindowTranslation, RegisterWindowsGetTheirCommandButtonTipsTranslated) {
    for (const char* name : {"Main_sub", "Main_sub2", "Kirjaus"}) {
        QWidget window;
        window.setObjectName(name);
        QToolBar toolbar(&window);
        auto* command = new QPushButton(&window);
        // The button sits on the window and the toolbar is empty, so the tip can change only
        // through the window argument. The window's object name decides: "Main_sub" and
        // "Main_sub2" qualify, "Kirjaus" does not.
        command->setObjectName("Command3");
        command->setToolTip("Save");
        TranslToolbar(&window, &toolbar);
        EXPECT_EQ(command->toolTip(), QString(name) == "Kirjaus" ? "Save" : "Tallenna") << name;
    }
}

TEST_F(WindowTranslation, TranslMenusCaptionsFromTheTagsSoALanguageChangeStartsFromEnglish) {
    QMainWindow main;
    main.setWindowTitle("Invoicing");
    kx::runtime::setTag(&main, "Invoicing");
    QMenu* company = main.menuBar()->addMenu("Customer");
    kx::runtime::setTag(company, "Customer");
    QAction* open = company->addAction("Open");
    kx::runtime::setTag(open, "Open");
    // "Name" is in the table, but without a tag, index or known object name the item keeps its
    // caption.
    QAction* untagged = company->addAction("Name");

    QMenu* edit = main.menuBar()->addMenu("Muokkaa");
    kx::runtime::setControlIndex(edit, "Menu", 11);
    // Captions such as "x" and "a" have no row in the table, so the Finnish ones must come from
    // the control name and index: "Menu" 21 stands for "Window" and ends as "Ikkuna".
    QMenu* windows = main.menuBar()->addMenu("x");
    kx::runtime::setControlIndex(windows, "Menu", 21);
    const char* arrangements[] = {"a", "b", "c", "d"};
    QList<QAction*> w;
    for (int i = 0; i < 4; ++i) {
        w << windows->addAction(arrangements[i]);
        // The index picks the text, so the order matters: 0 to 3 give Cascade, Tile horizontally,
        // Tile vertically and Arrange icons.
        kx::runtime::setControlIndex(w.last(), "WMenu", i);
    }
    QMenu* help = main.menuBar()->addMenu("y");
    kx::runtime::setControlIndex(help, "Menu", 22);
    QAction* contents = help->addAction("z");
    kx::runtime::setControlIndex(contents, "HelpMnu", 0);
    // Shares the caption "z" with the item above; that one is known by its index, this one by its
    // object name.
    QAction* about = help->addAction("z");
    about->setObjectName("AboutMnu");

    TranslMenus(&main);
    EXPECT_EQ(main.windowTitle(), "Laskutus");
    EXPECT_EQ(company->title(), "Asiakas");
    EXPECT_EQ(open->text(), "Avaa");
    EXPECT_EQ(untagged->text(), "Name");
    EXPECT_EQ(edit->title(), "Muokkaa");
    EXPECT_EQ(windows->title(), "Ikkuna");
    EXPECT_EQ(w[0]->text(), "Limittäin");
    EXPECT_EQ(w[1]->text(), "Vaakasuoraan");
    EXPECT_EQ(w[2]->text(), "Pystysuoraan");
    EXPECT_EQ(w[3]->text(), "Järjestä kuvakkeet");
    EXPECT_EQ(help->title(), "Ohje");
    EXPECT_EQ(contents->text(), "Ohjeen sisältö");
    EXPECT_EQ(about->text(), "Tietoja");

    // Back to English: the captions come from the tags, not from the Finnish.
    core::KayttoKieli = "ENG";
    TranslMenus(&main);
    EXPECT_EQ(open->text(), "Open");
    EXPECT_EQ(company->title(), "Customer");
    EXPECT_EQ(main.windowTitle(), "Invoicing");
    // The tag has to survive both calls, or the next language change would have no English text to
    // start from.
    EXPECT_EQ(kx::runtime::tagOf(open), "Open");
}

}  // namespace
