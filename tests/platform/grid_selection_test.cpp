#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

using kx::platform::grid::ClickEvent;
using kx::platform::grid::SpreadGrid;

namespace {

struct ShownGrid {
    ShownGrid() {
        grid.setColumnCount(3);
        grid.setRowCount(6);
        grid.resize(400, 300);
        grid.show();
    }
    void click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               bool twice = false) {
        const QPoint at = grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
        const QPoint global = grid.viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            modifiers);
        QApplication::sendEvent(grid.viewport(), &release);
        if (!twice) return;
        QMouseEvent doubled(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                            modifiers);
        QApplication::sendEvent(grid.viewport(), &doubled);
        QApplication::sendEvent(grid.viewport(), &release);
    }
    SpreadGrid grid;
};

}  // namespace

TEST(GridSelection, SeveralRowsByMouseAreReadAndCleared) {
    struct Case {
        SpreadGrid::RowSelection mode;
        QList<int> rows;
    };
    const Case cases[] = {
        {SpreadGrid::RowSelection::Multiple, {2, 4, 5}},
        {SpreadGrid::RowSelection::Single, {5}},
    };
    for (const Case& c : cases) {
        ShownGrid g;
        g.grid.setRowSelection(c.mode);
        g.click(1, 2);
        g.click(2, 4, Qt::ControlModifier);
        g.click(3, 5, Qt::ControlModifier);
        EXPECT_EQ(g.grid.selectedRows(), c.rows);
        g.grid.clearSelection();
        EXPECT_TRUE(g.grid.selectedRows().isEmpty());
    }
}

TEST(GridSelection, ButtonsDoubleClicksTooltipsAndLooks) {
    ShownGrid g;
    g.grid.setButtonCell(3, 2);
    g.grid.setText(3, 2, QStringLiteral("Hae"));
    QStringList seen;
    g.grid.events().buttonClicked = [&](const ClickEvent& e) {
        seen << QStringLiteral("button %1,%2").arg(e.col).arg(e.row);
    };
    g.grid.events().doubleClick = [&](const ClickEvent& e) {
        seen << QStringLiteral("double %1,%2").arg(e.col).arg(e.row);
    };
    g.click(3, 2);
    g.click(1, 4, Qt::NoModifier, true);
    EXPECT_EQ(seen, QStringList({"button 3,2", "double 1,4"}));
    EXPECT_TRUE(g.grid.isEditing()) << "a double click edits the cell";
    g.grid.setEditMode(false);

    g.grid.setCellToolTip(2, 3, QStringLiteral("Tilin nimi"));
    g.grid.setForeColor(1, 1, QColor(Qt::red));
    g.grid.setHighlightColor(QColor(Qt::yellow));
    g.grid.setHighlighted(-1, 5, true);
    const QAbstractItemModel* m = g.grid.model();
    EXPECT_EQ(m->index(2, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Tilin nimi"));
    EXPECT_FALSE(m->index(2, 2).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(4, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    g.grid.setHighlighted(-1, 5, false);
    g.grid.setForeColor(1, 1, QColor());
    EXPECT_FALSE(m->index(4, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());
}
