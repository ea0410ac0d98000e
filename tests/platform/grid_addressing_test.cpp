#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

using kx::platform::grid::Block;
using kx::platform::grid::SpreadGrid;

namespace {

// A grid of 4 columns and 5 rows with "c,r" in every cell.
struct FilledGrid {
    FilledGrid() {
        grid.setColumnCount(4);
        grid.setRowCount(5);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c) grid.setText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    SpreadGrid grid;
};

}  // namespace

TEST(GridAddressing, CellsAndHeadingsByColumnAndRow) {
    FilledGrid g;
    g.grid.setText(2, 0, QStringLiteral("Tili"));
    g.grid.setText(0, 3, QStringLiteral("*"));
    struct Case {
        int col, row;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "1,1"}, {4, 5, "4,5"}, {2, 0, "Tili"}, {1, 0, ""}, {0, 3, "*"},
        {5, 1, ""},    {1, 6, ""},    {-1, 1, ""},    {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.grid.text(c.col, c.row), QString::fromUtf8(c.text)) << c.col << "," << c.row;
    // What the headings show when none is given: the column letters, the row numbers.
    EXPECT_EQ(g.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(g.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tili"));
    EXPECT_EQ(g.grid.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
    EXPECT_EQ(g.grid.model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
    // Grid column c is column c - 1 of the view underneath.
    EXPECT_EQ(g.grid.model()->index(4, 3).data().toString(), QStringLiteral("4,5"));
    // A heading written through the view's model (a window's translation does)
    // is the grid's own; a section outside the grid is refused.
    EXPECT_TRUE(g.grid.model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Account")));
    EXPECT_TRUE(g.grid.model()->setHeaderData(0, Qt::Vertical, QStringLiteral("+")));
    EXPECT_FALSE(g.grid.model()->setHeaderData(40, Qt::Horizontal, QStringLiteral("x")));
    EXPECT_EQ(g.grid.text(2, 0), QStringLiteral("Account"));
    EXPECT_EQ(g.grid.text(0, 1), QStringLiteral("+"));
}

TEST(GridAddressing, MinusOneAddressesAWholeRowColumnOrTheGrid) {
    struct Case {
        int col, row;
        int boldCells;
    };
    const Case cases[] = {{-1, 2, 4}, {3, -1, 5}, {-1, -1, 20}, {2, 2, 1}};
    for (const Case& c : cases) {
        FilledGrid g;
        g.grid.setBold(c.col, c.row, true);
        int bold = 0;
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 4; ++col)
                bold += g.grid.model()->index(r - 1, col - 1).data(Qt::FontRole).isValid();
        EXPECT_EQ(bold, c.boldCells) << c.col << "," << c.row;
    }
}

TEST(GridAddressing, BlocksByTwoCornersInEitherOrder) {
    struct Case {
        Block block;
        const char* text;
    };
    const Case cases[] = {
        {{2, 2, 3, 3}, "2,2\t3,2\r\n2,3\t3,3"},
        {{3, 3, 2, 2}, "2,2\t3,2\r\n2,3\t3,3"},
        {{4, -1, 4, -1}, "4,1\r\n4,2\r\n4,3\r\n4,4\r\n4,5"},
        {{-1, 5, -1, 5}, "1,5\t2,5\t3,5\t4,5"},
        {{3, 4, 9, 9}, "3,4\t4,4\r\n3,5\t4,5"},
    };
    for (const Case& c : cases) {
        FilledGrid g;
        EXPECT_EQ(g.grid.blockText(c.block), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(GridAddressing, CountsAndTheLastDataRowAfterWritesAndDeletes) {
    SpreadGrid grid;
    grid.setColumnCount(12);
    grid.setRowCount(5000);
    EXPECT_EQ(grid.columnCount(), 12);
    EXPECT_EQ(grid.rowCount(), 5000);
    EXPECT_EQ(grid.lastDataRow(), 0);
    EXPECT_EQ(grid.lastDataColumn(), 0);

    struct Step {
        const char* what;
        std::function<void()> run;
        int lastRow, lastCol;
    };
    const Step steps[] = {
        {"write 7,3", [&] { grid.setText(7, 3, QStringLiteral("x")); }, 3, 7},
        {"write 2,40", [&] { grid.setText(2, 40, QStringLiteral("y")); }, 40, 7},
        {"delete row 3", [&] { grid.deleteRow(3); }, 39, 2},
        {"empty 2,39", [&] { grid.setText(2, 39, QString()); }, 0, 0},
        {"write 12,5000", [&] { grid.setText(12, 5000, QStringLiteral("z")); }, 5000, 12},
        {"raise the row count", [&] { grid.setRowCount(grid.rowCount() + 1); }, 5000, 12},
        {"lower it below", [&] { grid.setRowCount(4999); }, 0, 0},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(grid.lastDataRow(), s.lastRow) << s.what;
        EXPECT_EQ(grid.lastDataColumn(), s.lastCol) << s.what;
    }
    EXPECT_EQ(grid.rowCount(), 4999);

    // Zero rows empties the grid; rows raised again are empty.
    grid.setText(1, 1, QStringLiteral("a"));
    grid.setRowCount(0);
    grid.setRowCount(10);
    EXPECT_EQ(grid.text(1, 1), QString());
    EXPECT_EQ(grid.lastDataRow(), 0);
}

TEST(GridAddressing, ActiveCellIsSetAndScrolledIntoView) {
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setRowCount(500);
    grid.resize(300, 200);
    grid.show();
    grid.setActiveCell(2, 400);
    EXPECT_EQ(grid.activeColumn(), 2);
    EXPECT_EQ(grid.activeRow(), 400);
    EXPECT_GT(grid.topRow(), 300);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(399, 1))));
    grid.setTopRow(20);
    EXPECT_EQ(grid.topRow(), 20);
    grid.showCell(1, 300);
    EXPECT_LE(grid.topRow(), 300);
    EXPECT_GT(grid.topRow() + 30, 300);
    // The active cell stays where it was while the grid scrolls.
    EXPECT_EQ(grid.activeRow(), 400);
}

TEST(GridAddressing, CellRectangleAndTheCellUnderAPoint) {
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setRowCount(10);
    grid.resize(400, 300);
    grid.show();
    for (int col : {1, 3})
        for (int row : {1, 6}) {
            const QRect rect = grid.cellRect(col, row);
            ASSERT_TRUE(rect.isValid());
            EXPECT_EQ(grid.cellAt(rect.center()), (kx::platform::grid::CellAddress{col, row}));
        }
    const QRect heading = grid.cellRect(2, 0);
    EXPECT_EQ(grid.cellAt(heading.center()), (kx::platform::grid::CellAddress{2, 0}));
    EXPECT_EQ(grid.cellAt(QPoint(-5, -5)), (kx::platform::grid::CellAddress{-1, -1}));
}
