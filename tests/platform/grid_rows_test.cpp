#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

using kx::platform::Money;
using kx::platform::grid::Block;
using kx::platform::grid::SpreadGrid;

namespace {

// Column 1 of every row: the row's texts joined with "|".
QString rowsOf(const SpreadGrid& grid) {
    QStringList rows;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= grid.columnCount(); ++c) cells << grid.text(c, r);
        rows << cells.join(u'|');
    }
    return rows.join(u' ');
}

void fill(SpreadGrid& grid, const QStringList& rows) {
    grid.setRowCount(0);
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
        const QStringList cells = rows[r - 1].split(u'|');
        for (int c = 1; c <= cells.size(); ++c) grid.setText(c, r, cells[c - 1]);
    }
}

}  // namespace

TEST(GridRows, InsertAndDeleteMoveTheRowsBelow) {
    struct Case {
        const char* what;
        std::function<void(SpreadGrid&)> run;
        const char* rows;
        int rowCount;
    };
    const Case cases[] = {
        {"insert at 2", [](SpreadGrid& g) { g.insertRow(2); }, "a|1 | b|2 c|3 |", 5},
        {"delete 2", [](SpreadGrid& g) { g.deleteRow(2); }, "a|1 c|3 | | |", 5},
        {"delete 1", [](SpreadGrid& g) { g.deleteRow(1); }, "b|2 c|3 | | |", 5},
        {"insert at 5", [](SpreadGrid& g) { g.insertRow(5); }, "a|1 b|2 c|3 | |", 5},
        {"outside", [](SpreadGrid& g) { g.insertRow(9), g.deleteRow(0); }, "a|1 b|2 c|3 | |", 5},
    };
    for (const Case& c : cases) {
        SpreadGrid grid;
        grid.setColumnCount(2);
        fill(grid, {"a|1", "b|2", "c|3", "|", "|"});
        c.run(grid);
        EXPECT_EQ(rowsOf(grid), QString::fromUtf8(c.rows)) << c.what;
        EXPECT_EQ(grid.rowCount(), c.rowCount) << c.what;
    }
}

// Inserting into a full grid pushed its last row off the end, and the data
// in it was lost.
TEST(GridRows, InsertingIntoAFullGridKeepsTheLastRow) {
    SpreadGrid grid;
    grid.setColumnCount(1);
    fill(grid, {"a", "b", "c"});
    grid.insertRow(1);
    EXPECT_EQ(rowsOf(grid), QStringLiteral(" a b c"));
    EXPECT_EQ(grid.rowCount(), 4);
}

TEST(GridRows, HiddenRowsAndColumnsAndWidthZero) {
    SpreadGrid grid;
    grid.setColumnCount(4);
    grid.setRowCount(6);
    grid.setRowVisible(3, false);
    grid.setColumnVisible(2, false);
    grid.setColumnWidthChars(4, 0);
    EXPECT_FALSE(grid.isRowVisible(3));
    EXPECT_TRUE(grid.isRowVisible(4));
    EXPECT_FALSE(grid.isColumnVisible(2));
    EXPECT_TRUE(grid.isColumnVisible(4)) << "a width of 0 is not the hidden flag";
    EXPECT_EQ(grid.columnWidthChars(4), 0);
    grid.setColumnWidthChars(2, 12);
    EXPECT_DOUBLE_EQ(grid.columnWidthChars(2), 12) << "a hidden column keeps its width";
    grid.setColumnVisible(2, true);
    EXPECT_DOUBLE_EQ(grid.columnWidthChars(2), 12);

    // Hidden rows move with their rows.
    grid.deleteRow(1);
    EXPECT_FALSE(grid.isRowVisible(2));
    EXPECT_TRUE(grid.isRowVisible(3));
    grid.setRowVisible(-1, false);
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(grid.isRowVisible(r));
    grid.setRowVisible(-1, true);
    EXPECT_TRUE(grid.isRowVisible(2));
}

TEST(GridRows, ClearBlockEmptiesTextsAndKeepsTypes) {
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setNumberCell(2, -1, 2, Money::fromUnits(-100), Money::fromUnits(100));
    fill(grid, {"a|1|x", "b|2|y", "c|3|z"});
    grid.clearBlock({1, 2, 2, 3});
    EXPECT_EQ(rowsOf(grid), QStringLiteral("a|1.00|x ||y ||z"));
    grid.setText(2, 2, QStringLiteral("5"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("5.00"));
}

TEST(GridRows, SortByTwoKeysWithEmptyRowsLast) {
    struct Case {
        const char* what;
        Block block;
        int key1, key2;
        const char* rows;
    };
    // Rows: name, amount, note.
    const Case cases[] = {
        {"by name then amount", {1, 1, 3, 6}, 1, 2, "a|2.00|q a|10.00|p b|1.00|r c|5.00|s || ||"},
        {"by amount", {1, 1, 3, 6}, 2, 0, "b|1.00|r a|2.00|q c|5.00|s a|10.00|p || ||"},
        {"only the block's rows", {1, 1, 3, 2}, 1, 2, "a|10.00|p c|5.00|s || a|2.00|q b|1.00|r ||"},
        {"only the block's columns",
         {1, 1, 2, 6},
         1,
         2,
         "a|2.00|s a|10.00|p b|1.00| c|5.00|q ||r ||"},
    };
    for (const Case& c : cases) {
        SpreadGrid grid;
        grid.setColumnCount(3);
        grid.setNumberCell(2, -1, 2, Money::fromUnits(-100), Money::fromUnits(100));
        fill(grid, {"c|5|s", "a|10|p", "||", "a|2|q", "b|1|r", "||"});
        grid.sortBlock(c.block, c.key1, c.key2);
        EXPECT_EQ(rowsOf(grid), QString::fromUtf8(c.rows)) << c.what;
    }
}

TEST(GridRows, SortByKeysInOrderEachAscendingOrDescending) {
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setNumberCell(2, -1, 2, Money::fromUnits(-100), Money::fromUnits(100));
    fill(grid, {"a|1|x", "b|2|y", "a|3|z", "b|2|w", "||"});
    grid.sortBlock({1, 1, 3, 5}, {{1, true}, {2, true}, {3, false}});
    EXPECT_EQ(rowsOf(grid), QStringLiteral("b|2.00|w b|2.00|y a|3.00|z a|1.00|x ||"));
    grid.sortBlock({1, 1, 3, 5}, {{2, false}, {3, true}});
    EXPECT_EQ(rowsOf(grid), QStringLiteral("a|1.00|x b|2.00|y b|2.00|w a|3.00|z ||"));
}
