#include "tools/translation/english_branches.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kx::tools::TranslatorTable;

TEST(EnglishBranches, BranchesAndConditionalsGiveTheirEnglishTexts) {
    struct Case {
        const char* source;
        bool messagesOnly;
        QStringList texts;
    };
    const Case cases[] = {
        {"if (platform::englishTexts()) {\n  label = \"Save changes\";\n} else {\n"
         "  label = \"Tallenna muutokset\";\n}\n",
         false, {"Save changes"}},
        // A nested block with its own else does not end the English branch.
        {"if (englishTexts()) {\n  if (n > 1) {\n    t = \"Rows\";\n  } else {\n    t = \"Row\";\n  }\n"
         "  u = \"Total\";\n} else {\n  u = \"Yhteensä\";\n}\n",
         false, {"Rows", "Row", "Total"}},
        // Comments are passed over; full stops stay, leading marks and one-letter texts go.
        {"if (englishTexts()) {\n  // \"Not this\"\n  a = \"Done.\"; b = \": Name\"; c = \"x\";\n"
         "} else {\n  a = \"Valmis.\";\n}\n",
         false, {"Done.", "Name"}},
        // An if without an else has no Finnish side: nothing is harvested.
        {"if (englishTexts()) {\n  a = \"Only\";\n}\nb = \"Muu\";\n", false, {}},
        {"x = platform::englishTexts()\n    ? QStringLiteral(\"Object required\")\n"
         "    : QStringLiteral(\"Objekti puuttuu\");\n",
         false, {"Object required"}},
        {"s = englishTexts() ? tr(\"%1: %2\").arg(a::b(\"Name\")) : \"Nimi\";\n", false, {"Name"}},
        {"TranslMsgBox(englishTexts() ? \"File saved\" : \"Tiedosto tallennettu\");\n"
         "t = englishTexts() ? \"Caption\" : \"Otsikko\";\n"
         "if (englishTexts()) {\n  MsgBox(\"Ready\");\n  u = \"Plain\";\n} else {\n}\n",
         true, {"Ready", "File saved"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::tools::englishBranchTexts(QString::fromUtf8(c.source), c.messagesOnly), c.texts)
            << c.source;
}

TEST(EnglishBranches, HarvestAppendsNewTextsSortsCompactsAndLeavesAThousandRows) {
    QTemporaryDir dir;
    const std::pair<const char*, const char*> files[] = {
        {"a.cpp", "t = englishTexts() ? \"Save\" : \"Tallenna\";\nu = englishTexts() ? \"Cancel\" : \"Peru\";\n"},
        {"b.cpp", "t = englishTexts() ? \"Save\" : \"Tallenna\";\n"},
    };
    for (const auto& [name, body] : files) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    TranslatorTable table;
    table.setText(TranslatorTable::kFi, 1, "Cancel");
    EXPECT_EQ(kx::tools::harvestEnglishBranches(dir.path(), {"a.cpp", "b.cpp", "gone.cpp"}, table, false), 1);
    EXPECT_EQ(table.gridRowCount(), 1000);
    EXPECT_EQ(table.dataRowCount(), 2);
    EXPECT_EQ(table.text(TranslatorTable::kFi, 1), QString("Cancel"));
    EXPECT_EQ(table.text(TranslatorTable::kFi, 2), QString("Save"));
    EXPECT_EQ(table.text(TranslatorTable::kModul, 2), QString("a.cpp"));
    EXPECT_TRUE(table.changed);
}
