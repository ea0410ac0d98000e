#include "platform/grid/spread_grid.h"

#include "common/test_support.h"
#include "grid_driver.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

using kx::platform::Money;
using kx::platform::grid::Block;
using kx::test::FinnishGrid;
using kx::test::key;

TEST(GridClipboard, BlockTextRoundTrip) {
    struct Case {
        const char* what;
        Block block;
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        {"two by two", {1, 1, 2, 2}, "a\tb\r\nc\td", "a\tb\r\nc\td"},
        {"a final line end", {1, 1, 2, 2}, "a\tb\r\nc\td\r\n", "a\tb\r\nc\td"},
        {"line feeds only", {1, 1, 2, 2}, "a\tb\nc\td\n", "a\tb\r\nc\td"},
        {"amounts", {3, 1, 3, 2}, "1234,5\r\n-0,01", "1\u00A0234,50\r\n-0,01"},
        {"cut to the block", {1, 1, 1, 2}, "a\tb\r\nc\td\r\ne\tf", "a\r\nc"},
        {"empty cells stay empty", {1, 1, 2, 1}, "\tb", "\tb"},
    };
    for (const Case& c : cases) {
        FinnishGrid g(3, 3);
        g.grid.setNumberCell(3, -1, 2, Money::fromUnits(-10000), Money::fromUnits(10000), true);
        g.grid.setBlockText(c.block, QString::fromUtf8(c.text));
        EXPECT_EQ(g.grid.blockText(c.block), QString::fromUtf8(c.readBack)) << c.what;
        // What a block gives back reads into another grid the same.
        FinnishGrid other(3, 3);
        other.grid.setNumberCell(3, -1, 2, Money::fromUnits(-10000), Money::fromUnits(10000), true);
        other.grid.setBlockText(c.block, g.grid.blockText(c.block));
        EXPECT_EQ(other.grid.blockText(c.block), g.grid.blockText(c.block)) << c.what;
    }
}

TEST(GridClipboard, CopyAndPasteAtTheActiveCellCutToTheGrid) {
    FinnishGrid g(3, 3);
    g.grid.setBlockText({1, 1, 2, 2}, QStringLiteral("a\tb\r\nc\td"));
    g.grid.setActiveCell(1, 1);
    g.grid.selectionModel()->select(
        QItemSelection(g.grid.model()->index(0, 0), g.grid.model()->index(1, 1)),
        QItemSelectionModel::ClearAndSelect);
    key(g.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td"));

    // Pasted at 2,2 the block is cut at the grid's last column and row.
    g.grid.setActiveCell(2, 2);
    key(g.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.grid.blockText({1, 1, 3, 3}), QStringLiteral("a\tb\t\r\nc\ta\tb\r\n\tc\td"));
    EXPECT_EQ(g.grid.rowCount(), 3);
    EXPECT_EQ(g.grid.columnCount(), 3);
    EXPECT_TRUE(g.grid.isChanged());
}
