#include "core/translation.h"
#include "tools/translation/translator_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using kx::tools::TranslatorTable;

namespace {

TranslatorTable tableOf(const QStringList& fi, const QStringList& uk = {}) {
    TranslatorTable table;
    for (int i = 0; i < fi.size(); ++i) {
        table.setText(TranslatorTable::kFi, i + 1, fi[i]);
        if (i < uk.size()) table.setText(TranslatorTable::kUk, i + 1, uk[i]);
    }
    return table;
}

QStringList fiColumn(const TranslatorTable& table) {
    QStringList out;
    for (int r = 1; r <= table.gridRowCount(); ++r) out << table.text(TranslatorTable::kFi, r);
    return out;
}

}  // namespace

TEST(TranslatorTable, CompactionDropsShortTextsQueriesNumbersAndRepeats) {
    struct Case {
        QStringList rows;
        QStringList left;
    };
    const Case cases[] = {
        {{"1", "Asiakas", "Asiakas", "SELECT * FROM x", "Tallenna"}, {"Asiakas", "Tallenna"}},
        {{"(tyhjä)", "5", "Asiakas"}, {"(tyhjä)", "Asiakas"}},
        {{"Asiakas", "12"}, {"Asiakas", "12"}},
        {{"Asiakas", "SELECT a"}, {"Asiakas", "SELECT a"}},
        {{"Asiakas", "Tallenna", "Tallenna"}, {"Asiakas", "Tallenna"}},
        {{"Asiakas", "Tallenna", "Asiakas"}, {"Asiakas", "Tallenna", "Asiakas"}},
        {{"Summa", "12,50", "Tallenna"}, {"Summa", "Tallenna"}},
    };
    for (const Case& c : cases) {
        TranslatorTable table = tableOf(c.rows);
        table.setGridRowCount(table.gridRowCount() + 5);  // trailing empty rows go too
        Pakkaa_Engl(table);
        EXPECT_EQ(fiColumn(table), c.left) << c.rows.join("/").toStdString();
        EXPECT_EQ(table.hakuRiveja, c.left.size());
        EXPECT_FALSE(table.changed);
    }
}

TEST(TranslatorTable, UntranslatedRowsAreCountedAndMarked) {
    TranslatorTable table =
        tableOf({"Tallenna", "Tallenna", "Tallenna", "Peruuta", ""}, {"Tallenna", "tallenna", "", "Cancel", ""});
    table.setGridRowCount(7);
    EXPECT_EQ(NaytaKaantamattomat(table), 1);
    EXPECT_TRUE(table.gridRow(1).ukBold);
    for (int r = 2; r <= 7; ++r) EXPECT_FALSE(table.gridRow(r).ukBold) << r;
    EXPECT_EQ(kx::tools::untranslatedPanelText(table.gridRowCount(), 1),
              QString("Ohjelman käynnistyessä tekstejä 7 riviä. Kääntämättä 1 riviä."));
}

TEST(TranslatorTable, DeleteListRemovesFoundRowsAndOneCharacterTexts) {
    struct Case {
        QStringList rows;
        QString list;
        QStringList left;
        int deleted;
    };
    const Case cases[] = {
        {{"Asiakas", "Tallenna."}, "tallenna", {"Asiakas"}, 1},
        {{"Asiakas", "Tallenna:"}, "tallenna", {"Asiakas", "Tallenna:"}, 0},
        {{"A", "Asiakas", "x"}, "zzz", {"Asiakas"}, 2},
        {{"A", " Asiakas "}, "", {"A", " Asiakas "}, 0},
        {{" Asiakas ", "Lasku"}, "lasku", {"Asiakas"}, 1},
    };
    for (const Case& c : cases) {
        TranslatorTable table = tableOf(c.rows);
        LajitteleTaulukko(table);
        table.setGridRowCount(table.gridRowCount() + 3);
        EXPECT_EQ(Poista(table, c.list), c.deleted) << c.list.toStdString();
        EXPECT_EQ(fiColumn(table), c.left) << c.list.toStdString();
        EXPECT_EQ(table.changed, c.deleted > 0);
        EXPECT_EQ(table.hakuRiveja, table.dataRowCount());
    }
    EXPECT_EQ(kx::tools::deletedRowsMessage(2), QString("Käännöstaulukosta poistettiin 2 riviä."));
}

TEST(TranslatorTable, SortAndSearchShareOneKeyOverTheDataRows) {
    // Character-code order would put "Zeta" before "asiakas" and the search,
    // which compares in lower case, would miss rows; one key finds them all.
    TranslatorTable table = tableOf({"Zeta", "'Tallenna'", "asiakas", "12 Lasku", "Ohje"});
    table.setGridRowCount(40);  // trailing empty rows, as a harvest leaves them
    LajitteleTaulukko(table);
    EXPECT_EQ(table.gridRowCount(), 40);
    EXPECT_EQ(fiColumn(table).mid(0, 5), QStringList({"asiakas", "12 Lasku", "Ohje", "'Tallenna'", "Zeta"}));
    for (const QString& key : {"Zeta", "tallenna", "ASIAKAS", "lasku", "ohje"}) {
        int probe = 0;
        EXPECT_GT(kx::core::TranslFind(key, table, TranslatorTable::kFi, table.rowCount(), probe), 0)
            << key.toStdString();
    }
}

TEST(TranslatorTable, TextRoutines) {
    const std::pair<QString, QString> trims[] = {
        {"(1) Asiakas", "Asiakas"}, {"Summa 12,50", "Summa"}, {"...Jatketaanko?", "Jatketaanko?"},
        {"Tallenna:", "Tallenna:"}, {"123", ""},         {"   ", ""},
    };
    for (const auto& [text, trimmed] : trims)
        EXPECT_EQ(kx::tools::SpecialTrim(text), trimmed) << text.toStdString();
    const std::pair<QString, bool> letters[] = {
        {"12:30", true}, {"", true}, {"Å", false}, {"x1", false}, {" - ", true}};
    for (const auto& [text, none] : letters)
        EXPECT_EQ(kx::tools::EiKirjaimia(text), none) << text.toStdString();
    QString edges = "\t\r\n Tallenna \r\n";
    EXPECT_EQ(kx::tools::SiistiReunat(edges), QString("Tallenna"));
    EXPECT_EQ(edges, QString("Tallenna"));
}

TEST(TranslatorTable, DeleteListFileIsSortedLowerCaseAndReadItemByItem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("poista.dat");
    EXPECT_EQ(kx::tools::readDeleteList(path), QString());
    const QString shown = kx::tools::saveDeleteList(path, "Tallenna\r\nnimi, osoite\r\nAsiakas\r\nasiakas");
    EXPECT_EQ(shown, QString("asiakas\r\nasiakas\r\nnimi, osoite\r\ntallenna"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("asiakas\r\nasiakas\r\nnimi, osoite\r\ntallenna\r\n"));
    EXPECT_EQ(kx::tools::readDeleteList(path),
              QString("asiakas\r\nasiakas\r\nnimi\r\nosoite\r\ntallenna"));
}

TEST(TranslatorTable, TableFileRestoresEveryColumnInRowOrder) {
    QTemporaryDir dir;
    TranslatorTable table = tableOf({"Tallenna", "", "Asiakas"}, {"Save", "", "Customer"});
    table.setText(TranslatorTable::kModul, 1, "lasku.cpp");
    table.setText(9, 3, "spare");
    table.save(dir.filePath("kx.TRN"));
    TranslatorTable loaded;
    ASSERT_TRUE(loaded.load(dir.filePath("kx.TRN")));
    ASSERT_EQ(loaded.gridRowCount(), 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= TranslatorTable::kColumns; ++c)
            EXPECT_EQ(loaded.text(c, r), table.text(c, r)) << r << "," << c;
    TranslatorTable kept = tableOf({"Ohje"});
    EXPECT_FALSE(kept.load(dir.filePath("missing.TRN")));
    EXPECT_EQ(fiColumn(kept), QStringList({"Ohje"}));
}

TEST(TranslatorTable, RepeatsOfTheSameFileGoAndModulesAreListed) {
    TranslatorTable table = tableOf({"Asiakas", "Asiakas", "Asiakas", "Lasku", "x"});
    const char* modules[] = {"a.cpp", "a.cpp", "b.cpp", "b.cpp", "b.cpp"};
    for (int r = 1; r <= 5; ++r) table.setText(TranslatorTable::kModul, r, modules[r - 1]);
    kx::tools::PoistaKaksoiskappaleet(table, TranslatorTable::kFi);
    EXPECT_EQ(fiColumn(table), QStringList({"Asiakas", "Asiakas", "Lasku", "x"}));
    EXPECT_TRUE(table.changed);
    const QStringList first = {"1. Näytä kaikki modulit"};
    EXPECT_EQ(kx::tools::GetModules(first, table),
              QStringList({"1. Näytä kaikki modulit", "a.cpp", "b.cpp"}));
    table.setText(TranslatorTable::kModul, 1, "");
    EXPECT_EQ(kx::tools::GetModules(first, table), first);
}

TEST(TranslatorTable, ClipboardImportAppendsSortsAndCountsAsAChange) {
    TranslatorTable table = tableOf({"Asiakas"});
    EXPECT_EQ(kx::tools::importClipboardText(table, "lasku.cpp\r\nTallenna\tSave\r\nPeruuta\r\n"),
              QString("lasku.cpp"));
    EXPECT_EQ(fiColumn(table), QStringList({"Asiakas", "lasku.cpp", "Peruuta", "Tallenna"}));
    EXPECT_EQ(table.text(TranslatorTable::kUk, 4), QString("Save"));
    EXPECT_EQ(table.text(TranslatorTable::kModul, 3), QString("lasku.cpp"));
    EXPECT_TRUE(table.changed);
    TranslatorTable empty;
    EXPECT_EQ(kx::tools::importClipboardText(empty, ""), QString());
    EXPECT_EQ(empty.dataRowCount(), 0);
}
