#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"
#include "tools/translation/transl2.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using kx::platform::ui::ScriptedPrompts;
namespace answer = kx::platform::ui::answer;

namespace {

class Transl2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setTranslationTable(kx::core::TranslationTable(
            {{"Amount", "Betrag", "Summa", "", "", "", ""}, {"Save", "Speichern", "Tallenna", "", "", "", ""}}));
    }
    void TearDown() override { kx::core::setTranslationTable({}); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Transl2Test, EditedTableIsSavedAndExportedIntoTheProgram) {
    ScriptedPrompts prompts;
    kx::tools::Transl2 editor;
    editor.setTerminologyFile(dir.filePath("translations.tsv"));
    ASSERT_EQ(editor.grid()->rowCount(), 2);
    EXPECT_EQ(editor.grid()->horizontalHeaderItem(1)->text(), QString("GER"));
    EXPECT_FALSE(editor.changed());
    editor.grid()->setRowCount(3);
    editor.grid()->setItem(2, 0, new QTableWidgetItem("Account"));
    editor.grid()->setItem(2, 2, new QTableWidgetItem("Tili"));
    EXPECT_TRUE(editor.changed());

    prompts.answer(answer::Yes);  // save before testing
    editor.exportTerms();
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[1].prompt,
              QString("Translation terminology saved to file '%1'.").arg(editor.terminologyFile()));
    EXPECT_EQ(prompts.last().prompt, QString("Translations exported to program for test."));
    EXPECT_FALSE(editor.changed());

    const auto saved = kx::core::TranslationTable::load(editor.terminologyFile());
    EXPECT_EQ(saved.firstRowOutOfOrder(), 0);
    EXPECT_EQ(saved.text(1, 1), QString("Account"));
    EXPECT_EQ(kx::core::translations().text(3, 1), QString("Tili"));
}

TEST_F(Transl2Test, SearchHidingAndClosingQuestions) {
    ScriptedPrompts prompts;
    auto* editor = new kx::tools::Transl2;
    editor->grid()->setCurrentCell(0, 2);
    editor->searchBox()->setText("TALL");
    EXPECT_EQ(editor->grid()->currentRow(), 1);
    editor->search(true);  // no other row matches: the start row stays
    EXPECT_EQ(editor->grid()->currentRow(), 1);

    editor->setColumnShown(0, false);
    for (int c = 1; c < 7; ++c) EXPECT_TRUE(editor->grid()->isColumnHidden(c)) << c;
    EXPECT_FALSE(editor->grid()->isColumnHidden(0));
    editor->setColumnShown(0, true);
    EXPECT_FALSE(editor->grid()->isColumnHidden(3));

    editor->setTerminologyFile(dir.filePath("missing.tsv"));
    editor->openFile();
    EXPECT_EQ(prompts.last().prompt,
              QString("Translation terminology file '%1' not found.").arg(dir.filePath("missing.tsv")));

    editor->grid()->item(0, 1)->setText("Summe");
    prompts.answer(answer::No);
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(prompts.last().prompt, QString("Data changed.\n\nDo you want to exit without saving?"));
    prompts.answer(answer::Yes);
    EXPECT_TRUE(editor->close());
}
