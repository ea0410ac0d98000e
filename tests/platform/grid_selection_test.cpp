#include "platform/grid/spread_grid.h"

#include "common/test_support.h"
#include "grid_driver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <vector>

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
    // A click as a window system delivers it: the pointer comes to the
    // cell, the button goes down, the hand trembles a pixel, the button
    // comes up; with the keys held all the while.
    void personClick(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        drag(row, row, modifiers);
    }
    // The button pressed on one row's cell and let go on another's.
    void drag(int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const auto at = [&](int row) {
            return grid.visualRect(grid.model()->index(row - 1, 1)).center();
        };
        const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                              Qt::MouseButtons held) {
            QMouseEvent e(type, pos, grid.viewport()->mapToGlobal(pos), button, held, modifiers);
            QApplication::sendEvent(grid.viewport(), &e);
        };
        send(QEvent::MouseMove, at(from), Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, at(from), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, at(from) + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
        const int step = from < to ? 1 : -1;
        for (int r = from; r != to;) {
            r += step;
            send(QEvent::MouseMove, at(r), Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, at(to) + QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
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

// A payment list showed rows 2 to 4 selected after a click on row 2 and a
// Shift click on row 4 while the window had marked only rows 2 and 4, and
// rows selected by a plain click stayed highlighted beside the Ctrl-clicked
// marks. In the Marks selection the rows shown selected are the marks,
// whatever way they were selected, and every change is told.
TEST(GridSelection, MarksAreTheRowsShownSelectedHoweverSelected) {
    using Step = std::function<void(ShownGrid&)>;
    const auto click = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return Step([=](ShownGrid& g) { g.personClick(row, m); });
    };
    const auto press = [](int code, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return Step([=](ShownGrid& g) { kx::test::key(g.grid, code, m); });
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        QList<int> rows;
    };
    const Case cases[] = {
        {"a click and a Shift click", {click(2), click(4, Qt::ShiftModifier)}, {2, 3, 4}},
        {"two Ctrl clicks", {click(1, Qt::ControlModifier), click(5, Qt::ControlModifier)}, {1, 5}},
        {"plain clicks add and take away", {click(1), click(3), click(5), click(3)}, {1, 5}},
        {"a Shift click over marked rows takes them away",
         {click(2), click(4, Qt::ShiftModifier), click(4, Qt::ShiftModifier)},
         {}},
        {"a drag", {[](ShownGrid& g) { g.drag(2, 5); }}, {2, 3, 4, 5}},
        {"Shift with the arrows, then the space bar",
         {click(1), press(Qt::Key_Down, Qt::ShiftModifier), press(Qt::Key_Down, Qt::ShiftModifier),
          press(Qt::Key_Down), press(Qt::Key_Down), press(Qt::Key_Space)},
         {1, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownGrid g;
        g.grid.setRowSelection(SpreadGrid::RowSelection::Marks);
        QList<int> told{-1};
        g.grid.events().selectionChanged = [&] { told = g.grid.selectedRows(); };
        g.grid.setFocus();
        for (const Step& step : c.steps) step(g);
        EXPECT_EQ(g.grid.selectedRows(), c.rows);
        EXPECT_EQ(told, c.rows);
    }
}
