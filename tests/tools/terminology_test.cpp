#include "core/context.h"
#include "core/translation.h"
#include "tools/translation/terminology.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using kx::tools::Terminology;

namespace {

Terminology sample() {
    return {{"Save", "Speichern", "Tallenna", "Enregistrer", "Salva", "Guardar", "Spara"},
            {"account", "Konto", "Tili", "Compte", "Conto", "Cuenta", "Konto"},
            {"", "", "", "", "", "", ""},
            {"Zip file", "Zip-Datei", "Zip-tiedosto", "", "", "", ""},
            {"Back", "Zurück", "Takaisin", "", "", "", ""},
            {"Amount", "Betrag", "Summa", "", "", "", ""}};
}

}  // namespace

TEST(Terminology, ExportSortsIntoSearchOrderSoEveryRowIsFound) {
    const QString saved = kx::core::KayttoKieli, savedEdition = kx::core::KieliKoodi;
    kx::core::KayttoKieli = "FIN";
    kx::core::KieliKoodi = "UK";
    kx::tools::exportTerminology(sample());
    EXPECT_EQ(kx::core::translations().firstRowOutOfOrder(), 0);
    for (const auto& row : sample())
        if (!row[0].isEmpty()) EXPECT_EQ(kx::core::TranslText(row[0]), row[2]) << row[0].toStdString();
    kx::core::KayttoKieli = saved;
    kx::core::KieliKoodi = savedEdition;
    kx::core::setTranslationTable({});
}

TEST(Terminology, SavedFileLoadsBackInSearchOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("translations.tsv");
    kx::tools::saveTerminology(path, sample());
    const auto table = kx::core::TranslationTable::load(path);
    EXPECT_EQ(table.firstRowOutOfOrder(), 0);
    const Terminology back = kx::tools::terminologyOf(table);
    ASSERT_EQ(back.size(), 5u);
    QStringList eng;
    for (const auto& row : back) eng << row[0];
    EXPECT_EQ(eng, QStringList({"account", "Amount", "Back", "Save", "Zip file"}));
    EXPECT_EQ(back[3][6], QString("Spara"));
    EXPECT_EQ(kx::tools::terminologyHeaders()[1], QString("GER"));
}

TEST(Terminology, SearchInTheActiveColumnWrapsAndContinues) {
    const Terminology rows = sample();
    struct Case {
        int column, start;
        const char* text;
        bool continued;
        int found;
    };
    const Case cases[] = {
        {1, 1, "SAV", false, 1}, {1, 1, "sav", true, 1},   {3, 2, "tie", false, 4},
        {1, 5, "save", false, 1}, {2, 8, "nothing", false, 8}, {1, 2, "", false, 2},
        {1, 2, "Tallenna", false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::tools::searchTerminology(rows, c.column, c.start, c.text, c.continued), c.found)
            << c.text;
}

TEST(Terminology, StringFunctionListingRules) {
    struct Case {
        const char* line;
        QStringList patterns;
    };
    const Case cases[] = {
        {"x = Left$( a, 2)", {}},
        {"x =Mid$(a, 2)", {"Mid$("}},
        {"p = INSTR(a, b)", {}},
        {"x = f(a,LTrim$(b))", {"LTrim$(", "Trim$("}},
        {"Mid$(a, 2)", {}},
        {"xMid$(a, 2)", {"Mid$("}},
        {"' x =Mid$(a)", {}},
        {"// name.left(3)", {}},
        {"auto s = name.left(3).trimmed();", {".left(", ".trimmed("}},
        {"f(a,QString::number(n));", {"QString::number("}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const auto& hit : kx::tools::stringFunctionCalls(QString::fromUtf8(c.line), "a.cpp")) {
            found << hit.pattern;
            EXPECT_EQ(hit.line, QString::fromUtf8(c.line).trimmed().toUpper());
            EXPECT_EQ(hit.file, QString("a.cpp"));
        }
        EXPECT_EQ(found, c.patterns) << c.line;
    }
}
