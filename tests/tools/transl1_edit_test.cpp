// The translator window's grid: F3 search, the delete list by double-click,
// the Delete key, the two layouts; the projects folder and the terminology
// file kept as the user's settings; the report harvest from the window.

#include "core/context.h"
#include "platform/ui/prompt.h"
#include "tools/translation/tool_settings.h"
#include "tools/translation/transl1.h"
#include "tools/translation/transl2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>

using kx::platform::ui::ScriptedPrompts;
using kx::tools::TranslatorTable;
namespace answer = kx::platform::ui::answer;

namespace {

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

class Transl1Edit : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        window_ = new kx::tools::Transl1(dir_.path());
        // Sorted Finnish texts, as the search needs them.
        for (const char* fi : {"Asiakas", "Lasku", "Maksu", "Tallenna", "Tuote"}) {
            TranslatorTable::Row row;
            row[0] = QString::fromUtf8(fi);
            window_->table().appendRow(row);
        }
        window_->LoadTranslateTable({});  // nothing to load: the grid shows the table
        window_->NaytaKaantamattomat();
        window_->table().changed = false;
    }
    void TearDown() override {
        delete window_;
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    QString fi(int row) const { return window_->grid()->item(row - 1, 0)->text(); }

    QTemporaryDir config_;
    QTemporaryDir dir_;
    QByteArray saved_;
    ScriptedPrompts prompts_;
    kx::tools::Transl1* window_ = nullptr;
};

TEST_F(Transl1Edit, F3FindsTheTextOrStopsNextToWhereItWouldBe) {
    auto* grid = window_->grid();
    const struct {
        const char* typed;
        int row;  // 1 and up
    } cases[] = {{"maksu", 3}, {"TALLENNA", 4}, {"Lasku", 2}};
    for (const auto& c : cases) {
        prompts_.type(QString::fromUtf8(c.typed));
        press(grid, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(window_->gridSearchText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(grid->currentRow() + 1, c.row) << c.typed;
        EXPECT_EQ(grid->currentColumn(), 0);
    }
    EXPECT_EQ(prompts_.last().prompt, QString("Etsittävä teksti"));
    EXPECT_EQ(prompts_.last().title, QString("Etsi"));
    // F3 alone goes on with the same text and asks nothing.
    const auto asked = prompts_.shown().size();
    grid->setCurrentCell(4, 0);
    press(grid, Qt::Key_F3);
    EXPECT_EQ(prompts_.shown().size(), asked);
    EXPECT_EQ(grid->currentRow() + 1, 2);
    // A text not in the table: a row near where it would stand.
    prompts_.type(QString("Tilaus"));
    press(grid, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_GE(grid->currentRow() + 1, 3);
    EXPECT_LE(grid->currentRow() + 1, 5);
    // A cancelled box leaves the text empty and moves nothing.
    prompts_.type(std::nullopt);
    grid->setCurrentCell(0, 1);
    press(grid, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(window_->gridSearchText().isEmpty());
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(Transl1Edit, DoubleClickPutsTheFinnishTextOnTheDeleteList) {
    auto* grid = window_->grid();
    window_->deleteListBox()->setPlainText("tallenna");
    grid->setCurrentCell(3, 0);
    window_->addToDeleteList(3, 0);  // "Tallenna": a differently cased second entry
    EXPECT_EQ(window_->deleteListBox()->toPlainText(), QString("tallenna\nTallenna"));
    window_->addToDeleteList(3, 0);
    EXPECT_EQ(prompts_.last().prompt, QString("Tieto Tallenna on jo kentässä Text3"));
    EXPECT_EQ(prompts_.last().title, QString("Info"));
    // Only the FI column, and not an empty cell.
    grid->setCurrentCell(1, 1);
    window_->addToDeleteList(1, 1);
    grid->setCurrentCell(20, 0);
    window_->addToDeleteList(20, 0);
    EXPECT_EQ(window_->deleteListBox()->toPlainText(), QString("tallenna\nTallenna"));
}

TEST_F(Transl1Edit, TheDeleteKeyRemovesTheSelectedRowsButTheFirst) {
    auto* grid = window_->grid();
    grid->selectAll();
    prompts_.answer(answer::Cancel);
    press(grid, Qt::Key_Delete);
    EXPECT_EQ(prompts_.last().prompt, QString("Poistetaanko valitut rivit.\n\n"));
    EXPECT_EQ(window_->table().gridRowCount(), 1000);
    EXPECT_FALSE(window_->table().changed);

    // Rows 2 and 4 of five chosen; a hidden chosen row stays.
    grid->clearSelection();
    grid->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int r : {0, 1, 3, 4}) grid->selectRow(r);
    grid->setRowHidden(4, true);
    prompts_.answer(answer::Ok);
    press(grid, Qt::Key_Delete);
    EXPECT_TRUE(window_->table().changed);
    EXPECT_EQ(window_->table().dataRowCount(), 3);
    EXPECT_EQ(fi(1), QString("Asiakas"));
    EXPECT_EQ(fi(2), QString("Maksu"));
    EXPECT_EQ(fi(3), QString("Tuote"));
}

TEST_F(Transl1Edit, TheModuleFilterAndTheEditedCellsMarks) {
    for (int r : {1, 2}) window_->table().setText(TranslatorTable::kModul, r, "a.cpp");
    window_->table().setText(TranslatorTable::kModul, 3, "B.cpp");
    window_->NaytaKaantamattomat();
    auto* grid = window_->grid();
    window_->filterModule("b.cpp");
    EXPECT_EQ((QList<bool>{grid->isRowHidden(0), grid->isRowHidden(1), grid->isRowHidden(2),
                           grid->isRowHidden(3), grid->isRowHidden(4)}),
              (QList<bool>{true, true, false, false, false}));
    grid->setRowHidden(4, true);  // a row without a module keeps its state
    window_->filterModule("a.cpp");
    EXPECT_EQ((QList<bool>{grid->isRowHidden(0), grid->isRowHidden(1), grid->isRowHidden(2),
                           grid->isRowHidden(3), grid->isRowHidden(4)}),
              (QList<bool>{false, false, true, false, true}));
    window_->filterModule("1. Näytä kaikki modulit");
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(grid->isRowHidden(r));

    grid->item(0, 2)->setText("Asiakas");  // the Finnish text kept: bold
    grid->item(1, 2)->setText("Invoice");  // changed: dark blue
    EXPECT_TRUE(grid->item(0, 2)->font().bold());
    EXPECT_EQ(grid->item(1, 2)->foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(window_->table().text(3, 2), QString("Invoice"));
    EXPECT_TRUE(window_->table().changed);
    window_->table().changed = false;
}

TEST_F(Transl1Edit, TheLayoutsAndTheProjectsFolderSetting) {
    window_->show();
    EXPECT_FALSE(window_->isEnlarged());
    EXPECT_TRUE(window_->deleteListBox()->isVisible());
    window_->setEnlarged(true);
    EXPECT_FALSE(window_->deleteListBox()->isVisible());
    EXPECT_FALSE(window_->projectList()->isEnabled());
    EXPECT_TRUE(window_->grid()->isVisible());
    window_->setEnlarged(false);
    EXPECT_TRUE(window_->deleteListBox()->isVisible());
    EXPECT_TRUE(window_->projectList()->isEnabled());

    QTemporaryDir projects;
    ASSERT_TRUE(QDir(projects.path()).mkpath("area"));
    QFile cmake(projects.filePath("area/CMakeLists.txt"));
    ASSERT_TRUE(cmake.open(QIODevice::WriteOnly));
    cmake.close();
    EXPECT_EQ(window_->projectList()->count(), 0);
    window_->projectsFolderBox()->setText(projects.path());
    emit window_->projectsFolderBox()->editingFinished();
    EXPECT_EQ(window_->projectList()->count(), 1);
    EXPECT_EQ(kx::tools::projectsFolderSetting(), projects.path());
}

TEST_F(Transl1Edit, TheReportListAndAReportsTexts) {
    QTemporaryDir reports;
    ASSERT_TRUE(QDir(reports.path()).mkpath("Myynti"));
    QFile f(reports.filePath("Myynti/A.RPT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kxreport 1\n[report]\ntitle = Koe\n[data]\nfrom = Asiakk\n[detail]\nheight = 5\n"
            "text x=0 w=20 : Asiakasnumero\n");
    f.close();
    window_->setReportsFolder(reports.path());
    window_->listReports();
    ASSERT_EQ(window_->reportList()->count(), 1);
    EXPECT_EQ(window_->reportList()->item(0)->text(), QString("Myynti/A.RPT"));
    window_->harvestReport(0);
    EXPECT_EQ(window_->table().text(TranslatorTable::kFi, 6), QString("Asiakasnumero"));
    EXPECT_EQ(window_->table().text(TranslatorTable::kModul, 6), QString("Myynti/A.RPT"));
    EXPECT_EQ(window_->moduleFilter()->itemText(window_->moduleFilter()->count() - 1),
              QString("Myynti/A.RPT"));
    EXPECT_TRUE(window_->table().changed);

    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window_->resize(1300, 800);
        window_->show();
        QApplication::processEvents();
        window_->grab().save(QDir(shots).filePath("transl1_reduced.png"));
        window_->setEnlarged(true);
        QApplication::processEvents();
        window_->grab().save(QDir(shots).filePath("transl1_enlarged.png"));
    }
    window_->table().changed = false;
}

TEST(TerminologyFileSetting, TheEditorStartsOnTheStoredFileAndKeepsAnEditedOne) {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ScriptedPrompts prompts;
    EXPECT_EQ(kx::tools::terminologyFileSetting(),
              kx::core::shippedDataFolder() + "translation/translations.tsv");
    {
        kx::tools::Transl2 editor;
        EXPECT_EQ(editor.terminologyFile(), kx::tools::terminologyFileSetting());
        editor.terminologyFileBox()->setText(config.filePath("omat.tsv"));
        emit editor.terminologyFileBox()->editingFinished();
        EXPECT_EQ(editor.terminologyFile(), config.filePath("omat.tsv"));
    }
    kx::tools::Transl2 again;
    EXPECT_EQ(again.terminologyFile(), config.filePath("omat.tsv"));
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        again.show();
        QApplication::processEvents();
        again.grab().save(QDir(shots).filePath("transl2.png"));
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
