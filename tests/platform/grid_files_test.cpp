#include "platform/error.h"
#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

using kx::platform::Error;
using kx::platform::Money;
using kx::platform::grid::CellType;
using kx::platform::grid::CharSet;
using kx::platform::grid::SpreadGrid;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;

namespace {

// A voucher-like grid with every cell type, a formula and odd texts.
void design(SpreadGrid& grid) {
    grid.setColumnCount(7);
    grid.setRowCount(6);
    grid.setText(1, 0, QStringLiteral("Tili"));
    grid.setText(2, 0, QStringLiteral("Selite\tpitkä"));
    grid.setText(0, 2, QStringLiteral("*"));
    grid.setTextCell(1, -1, 16, CharSet::LettersAndDigits);
    grid.setNumberCell(3, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999), true);
    grid.setNumberCell(4, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999));
    grid.setCheckCell(5, -1);
    grid.setComboCell(6, -1, QStringLiteral("Käteinen\tLasku"), false);
    grid.setDigitsCell(7, -1);
    grid.setButtonCell(2, 6);
    grid.setTextCell(2, 5, 8, CharSet::Digits);
    ASSERT_TRUE(grid.setFormula(4, QStringLiteral("ROUND(C#*0.255,2)")));
    grid.setColumnWidthChars(2, 20.12);
    grid.setColumnWidthChars(7, 0);
    grid.setColumnVisible(6, false);
    grid.setRowVisible(4, false);
    grid.setText(1, 1, QStringLiteral("1910"));
    grid.setText(2, 1, QStringLiteral("Myynti €, \"ä\" \\ rivi\r\nkaksi"));
    grid.setText(3, 1, QStringLiteral("1234.5"));
    grid.setText(5, 1, QStringLiteral("1"));
    grid.setText(6, 1, QStringLiteral("Lasku"));
    grid.setText(7, 2, QStringLiteral("24.12.2024"));
    grid.setText(2, 6, QStringLiteral("Hae"));
}

}  // namespace

TEST(GridFiles, TheLayoutRoundTripsByteForByte) {
    TempFolder dir;
    SpreadGrid grid;
    design(grid);
    grid.saveLayout(dir.file("kirjaus.ss"));
    const QByteArray first = readFileBytes(dir.file("kirjaus.ss"));
    EXPECT_TRUE(first.contains("\r\n"));
    EXPECT_FALSE(first.contains("\xEF\xBB\xBF")) << "all of it fits Windows-1252";
    EXPECT_TRUE(first.contains("pitk\xE4")) << "Windows-1252, not UTF-8";

    SpreadGrid back;
    back.setColumnCount(2);
    back.setText(1, 1, QStringLiteral("vanha"));
    back.loadLayout(dir.file("kirjaus.ss"));
    back.saveLayout(dir.file("again.ss"));
    EXPECT_EQ(readFileBytes(dir.file("again.ss")), first);

    EXPECT_EQ(back.columnCount(), 7);
    EXPECT_EQ(back.rowCount(), 6);
    EXPECT_EQ(back.text(2, 0), QStringLiteral("Selite\tpitkä"));
    EXPECT_EQ(back.text(0, 2), QStringLiteral("*"));
    EXPECT_EQ(back.text(2, 1), grid.text(2, 1));
    EXPECT_EQ(back.value(3, 1), QStringLiteral("1234.50"));
    EXPECT_EQ(back.value(4, 1), QStringLiteral("314.80"));
    EXPECT_EQ(back.formula(4), QStringLiteral("ROUND(C#*0.255,2)"));
    EXPECT_EQ(back.cellFormat(5, 1).type, CellType::Check);
    EXPECT_EQ(back.cellFormat(6, 3).items, QStringList({"Käteinen", "Lasku"}));
    EXPECT_EQ(back.cellFormat(2, 6).type, CellType::Button);
    EXPECT_EQ(back.cellFormat(2, 5).type, CellType::Text);
    EXPECT_EQ(back.cellFormat(1, 2).maxLength, 16);
    EXPECT_NEAR(back.columnWidthChars(2), 20.12, 0.5);
    EXPECT_EQ(back.columnWidthChars(7), 0);
    EXPECT_FALSE(back.isColumnVisible(6));
    EXPECT_FALSE(back.isRowVisible(4));
    EXPECT_EQ(back.text(1, 1), QStringLiteral("1910"));
}

TEST(GridFiles, AMissingOrDamagedLayoutIsRefusedAndTheGridStaysAsItWas) {
    TempFolder dir;
    SpreadGrid source;
    design(source);
    source.saveLayout(dir.file("good.ss"));
    const QByteArray good = readFileBytes(dir.file("good.ss"));
    const qsizetype columnLine = good.indexOf("Column\t2\t");

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray noColumn = good;
    noColumn.remove(columnLine, good.indexOf("\r\n", columnLine) + 2 - columnLine);
    const Case cases[] = {
        {"another file", "[Grid]\r\nCols=7\r\n"},
        {"empty", ""},
        {"a bad size", QByteArray(good).replace("Size\t7\t6", "Size\tx\t6")},
        {"an unknown cell type", QByteArray(good).replace("\tCheck\t", "\tRadio\t")},
        {"a cell beyond the grid", QByteArray(good).replace("Cell\t1\t1\t", "Cell\t9\t1\t")},
        {"a bad escape", QByteArray(good).replace("\\r\\n", "\\q")},
        {"a column missing", noColumn},
        {"a line cut short", good.left(good.indexOf("Column\t3\t") + 12)},
        {"a formula that does not parse",
         QByteArray(good).replace("ROUND(C#*0.255,2)", "ROUND(C#*")},
        {"a formula reading itself", QByteArray(good).replace("ROUND(C#*0.255,2)", "D#+1")},
    };
    for (const Case& c : cases) {
        writeFileBytes(dir.file("bad.ss"), c.bytes);
        SpreadGrid grid;
        grid.setColumnCount(12);
        grid.setRowCount(5000);
        grid.setText(5, 1, QStringLiteral("tallessa"));
        grid.saveLayout(dir.file("before.ss"));
        try {
            grid.loadLayout(dir.file("bad.ss"));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 321) << c.what;
            EXPECT_TRUE(e.text().contains(dir.file("bad.ss"))) << c.what << ": " << e.what();
        }
        grid.saveLayout(dir.file("after.ss"));
        EXPECT_EQ(readFileBytes(dir.file("after.ss")), readFileBytes(dir.file("before.ss")))
            << c.what;
    }

    SpreadGrid grid;
    grid.setColumnCount(3);
    try {
        grid.loadLayout(dir.file("missing.ss"));
        ADD_FAILURE() << "no error for a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.text().contains(dir.file("missing.ss")));
    }
    EXPECT_EQ(grid.columnCount(), 3);
}

TEST(GridFiles, TheTabFileHoldsTheTextsOnly) {
    TempFolder dir;
    SpreadGrid grid;
    grid.setColumnCount(7);
    grid.setRowCount(3);
    grid.setBlockText(
        {1, 1, 7, 3},
        QStringLiteral("1\t1\t\t01.02.2024 10.00.00\tYhtiö Oy\tLASKU01.mdb\tSiirretty\r\n"
                       "0\t\t\t\t\tLASKU02.mdb\r\n"
                       "1\t\t\t\tKauppa €\tLASKU03.mdb\t"));
    grid.saveTabFile(dir.file("konversio_tietokannat.csv"));
    const QByteArray bytes = readFileBytes(dir.file("konversio_tietokannat.csv"));
    EXPECT_EQ(bytes,
              QByteArray("1\t1\t\t01.02.2024 10.00.00\tYhti\xF6 Oy\tLASKU01.mdb\tSiirretty\r\n"
                         "0\t\t\t\t\tLASKU02.mdb\t\r\n"
                         "1\t\t\t\tKauppa \x80\tLASKU03.mdb\t\r\n"));

    SpreadGrid back;
    back.setColumnCount(7);
    back.loadTabFile(dir.file("konversio_tietokannat.csv"));
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.blockText({1, 1, 7, 3}), grid.blockText({1, 1, 7, 3}));
    back.saveTabFile(dir.file("again.csv"));
    EXPECT_EQ(readFileBytes(dir.file("again.csv")), bytes);

    // A text the code page lacks is kept through UTF-8 with a byte-order mark.
    back.setText(5, 2, QStringLiteral("漢字"));
    back.saveTabFile(dir.file("utf8.csv"));
    EXPECT_TRUE(readFileBytes(dir.file("utf8.csv")).startsWith("\xEF\xBB\xBF"));
    SpreadGrid third;
    third.loadTabFile(dir.file("utf8.csv"));
    EXPECT_EQ(third.text(5, 2), QStringLiteral("漢字"));
    EXPECT_EQ(third.columnCount(), 7);

    // Line feeds alone read too; a file with NUL bytes is no text.
    writeFileBytes(dir.file("lf.csv"), "a\tb\nc\n");
    third.loadTabFile(dir.file("lf.csv"));
    EXPECT_EQ(third.rowCount(), 2);
    EXPECT_EQ(third.text(2, 1), QStringLiteral("b"));
    writeFileBytes(dir.file("binary.csv"), QByteArray("a\tb\r\n\0\0", 7));
    EXPECT_THROW(third.loadTabFile(dir.file("binary.csv")), Error);
    EXPECT_EQ(third.rowCount(), 2);
    EXPECT_THROW(third.loadTabFile(dir.file("none.csv")), Error);
    EXPECT_EQ(third.text(1, 2), QStringLiteral("c"));
}
