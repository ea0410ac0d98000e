#include "tools/translation/source_scan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kx::tools::TranslatorTable;

namespace {

// The texts one chunk of source lines gives, in the order appended.
QStringList harvested(const QStringList& lines, const QString& deleteList = {}) {
    TranslatorTable table;
    kx::tools::harvestChunk(lines.join("\r\n") + "\r\n", table, "lasku.cpp", deleteList);
    QStringList out;
    for (int r = 1; r <= table.dataRowCount(); ++r) out << table.text(TranslatorTable::kFi, r);
    return out;
}

}  // namespace

TEST(SourceScan, QuotedTextBecomesAnUntranslatedRowOfItsFile) {
    TranslatorTable table;
    EXPECT_EQ(kx::tools::harvestChunk("    MsgBox(\"Tallenna muutokset\");\r\n", table, "lasku.cpp", {}), 1);
    ASSERT_EQ(table.dataRowCount(), 1);
    for (int col : {TranslatorTable::kFi, TranslatorTable::kUk, TranslatorTable::kCa})
        EXPECT_EQ(table.text(col, 1), QString("Tallenna muutokset"));
    EXPECT_EQ(table.text(TranslatorTable::kModul, 1), QString("lasku.cpp"));
    EXPECT_TRUE(table.changed);
}

TEST(SourceScan, ParserRulesOnCppLines) {
    struct Case {
        const char* line;
        const char* deleteList;
        QStringList texts;
    };
    const Case cases[] = {
        {"  show(\"OK\", \"ALV\", \"kpl\");", "", {"OK", "ALV", "kpl"}},
        {"  show(\"OK\");  show(\"ALV\");  show(\"kpl\");", "zzz", {}},
        {"  show(\"Tallenna\");", "tallenna", {}},
        {"  a(\"\\\\n rivi\"); b(\"*Tähti\"); c(\".ext\"); d(\"&nbsp;\"); e(\"12:30 - 5\");", "", {}},
        {"// a comment: \"Tallenna\"", "", {}},
        {"#include \"core/tallenna.h\"", "", {}},
        {"static_assert(sizeof(int) == 4, \"Koko ei sovi\");", "", {}},
        {"KeyPreview(\"Näppäin\");", "", {}},
        {"  db.exec(\"SELECT nimi\"); show(\"Asiakas puuttuu\");", "", {}},
        {"  FindFirst(\"Haku\"); x = \"Lasku\";", "", {}},
        {"  show(\"Avoin lainaus", "", {}},
        {"  show(\"Hän sanoi \\\"hei\\\" ja lähti\");", "", {"Hän sanoi \\\"hei\\\" ja lähti"}},
        {"  f(\"Nimi\",\"Osoite\");", "", {"Nimi"}},
        {"  f(\"Nimi\",  \"Osoite\");", "", {"Nimi", "Osoite"}},
        {"  if (c == '\"') show(\"Lainaus\");", "", {"Lainaus"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(harvested({QString::fromUtf8(c.line)}, QString::fromUtf8(c.deleteList)), c.texts)
            << c.line;
}

TEST(SourceScan, ExcludedLineIsPassedOverAndTheNextLineHarvested) {
    EXPECT_EQ(harvested({"// \"Kommentti\" ja \"toinen\"", "  show(\"Tallenna\");"}),
              QStringList({"Tallenna"}));
    EXPECT_EQ(harvested({"  show(\"Kesken", "  show(\"Jatkuu\");"}), QStringList({"Jatkuu"}));
}

TEST(SourceScan, TextsAlreadySearchedAreNotAppendedAgain) {
    TranslatorTable table;
    table.setText(TranslatorTable::kFi, 1, "Tallenna");
    table.hakuRiveja = 1;
    kx::tools::harvestChunk("  show(\"tallenna\"); show(\"Peruuta\"); show(\"Peruuta\");\r\n", table,
                            "a.cpp", {});
    QStringList fi;
    for (int r = 1; r <= table.dataRowCount(); ++r) fi << table.text(TranslatorTable::kFi, r);
    EXPECT_EQ(fi, QStringList({"Tallenna", "Peruuta", "Peruuta"}));
}

TEST(SourceScan, FileScanSortsAndDropsRepeatsOfTheSameFile) {
    QTemporaryDir dir;
    QFile file(dir.filePath("lasku.cpp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray body;
    // Enough lines for three chunks; the same text on every line.
    for (int i = 0; i < 700; ++i) body += "    show(\"Tallenna lasku\");  // rivi\n";
    body += "    show(\"Asiakas\");\n";
    file.write(body);
    file.close();
    TranslatorTable table;
    EXPECT_EQ(kx::tools::SiirraTekstit(file.fileName(), table, "lasku.cpp", {}), 701);
    ASSERT_EQ(table.gridRowCount(), 2);
    EXPECT_EQ(table.text(TranslatorTable::kFi, 1), QString("Asiakas"));
    EXPECT_EQ(table.text(TranslatorTable::kFi, 2), QString("Tallenna lasku"));
    EXPECT_EQ(table.hakuRiveja, 2);
    TranslatorTable none;
    EXPECT_EQ(kx::tools::SiirraTekstit(dir.filePath("puuttuu.cpp"), none, "x", {}), 0);
}

TEST(SourceScan, ProjectsAreTheCMakeListsAndTheirSources) {
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("src/tools/translation"));
    ASSERT_TRUE(root.mkpath("src/admin/server"));
    for (const char* name : {"src/CMakeLists.txt", "src/admin/CMakeLists.txt", "src/admin/a.cpp",
                             "src/admin/server/b.h", "src/admin/notes.txt",
                             "src/tools/CMakeLists.txt", "src/tools/translation/source_scan.cpp"}) {
        QFile f(root.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(kx::tools::projectFiles(root.filePath("src")),
              QStringList({"CMakeLists.txt", "admin/CMakeLists.txt", "tools/CMakeLists.txt"}));
    EXPECT_EQ(kx::tools::projectSources(root.filePath("src/admin/CMakeLists.txt")),
              QStringList({"a.cpp", "server/b.h"}));
    EXPECT_TRUE(kx::tools::projectSources(root.filePath("src/tools/CMakeLists.txt")).isEmpty());
}
