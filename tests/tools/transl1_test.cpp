#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"
#include "tools/translation/transl1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using kx::platform::ui::ScriptedPrompts;
using kx::tools::TranslatorTable;
namespace answer = kx::platform::ui::answer;

TEST(Transl1, TableAnswersDeveloperLookupsAndSavesOnClose) {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    const QString savedEdition = kx::core::KieliKoodi;
    kx::core::KieliKoodi = "UK";
    auto* window = new kx::tools::Transl1(dir.path());
    EXPECT_EQ(window->grid()->rowCount(), 1000);
    QApplication::clipboard()->setText("lasku.cpp\r\nTallenna\tSave\r\n");
    prompts.answer(answer::Ok);
    window->importClipboard();
    EXPECT_EQ(prompts.last().prompt, QString("Käännettävät tekstit siirretty!"));
    EXPECT_TRUE(window->table().changed);
    EXPECT_EQ(kx::core::TranslTextDev("Tallenna"), QString("Save"));

    window->NaytaKaantamattomat();
    EXPECT_EQ(window->panelText(), QString("Ohjelman käynnistyessä tekstejä 1000 riviä. Kääntämättä 0 riviä."));

    // No file name: the save fails and the window stays open with its table.
    prompts.answer(answer::Yes);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.last().prompt, QString("Merkitse tiedostonimi, johon tallennetaan."));
    window->fileNameBox()->setText(dir.filePath("kx.TRN"));
    prompts.answer(answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(dir.filePath("kx.TRN")));
    kx::core::KieliKoodi = savedEdition;
}

TEST(Transl1, StringFunctionListingFillsItsOwnView) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("area"));
    QFile project(dir.filePath("area/CMakeLists.txt"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    QFile source(dir.filePath("area/a.cpp"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("auto s = name.left(3);\n");
    source.close();
    ScriptedPrompts prompts;
    kx::tools::Transl1 window(dir.path());
    window.table().setText(TranslatorTable::kFi, 1, "Asiakas");
    window.chooseProject(0);
    window.listStringFunctions();
    ASSERT_EQ(window.listingView()->topLevelItemCount(), 1);
    EXPECT_EQ(window.listingView()->topLevelItem(0)->text(1), QString(".left("));
    EXPECT_EQ(window.table().text(TranslatorTable::kFi, 1), QString("Asiakas"));
    EXPECT_EQ(window.table().dataRowCount(), 1);
}
