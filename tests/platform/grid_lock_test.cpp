#include "platform/grid/spread_grid.h"

#include "common/test_support.h"
#include "grid_driver.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

using kx::platform::grid::Block;
using kx::platform::grid::SpreadGrid;
using kx::test::FinnishGrid;
using kx::test::key;
using kx::test::type;

namespace {

void lockBy(SpreadGrid& grid, const char* how) {
    const QString h = QString::fromUtf8(how);
    if (h == u"cell") grid.setLocked(2, 2, true);
    if (h == u"block") grid.setBlockLocked({2, 2, 3, 3}, true);
    if (h == u"column") grid.setLocked(2, -1, true);
    if (h == u"all") grid.setLocked(-1, -1, true);
    if (h == u"whole-column block") grid.setBlockLocked({2, -1, 2, -1}, true);
}

}  // namespace

TEST(GridLock, ALockedCellRefusesTypingAndPasteButNotTheProgram) {
    const char* hows[] = {"cell", "block", "column", "all", "whole-column block"};
    for (const char* how : hows) {
        FinnishGrid g(4, 4);
        g.grid.setText(2, 2, QStringLiteral("lukittu"));
        lockBy(g.grid, how);
        EXPECT_TRUE(g.grid.isLocked(2, 2)) << how;

        g.grid.setActiveCell(2, 2);
        type(g.grid, QStringLiteral("x"));
        EXPECT_FALSE(g.grid.isEditing()) << how;
        key(g.grid, Qt::Key_F2);
        EXPECT_FALSE(g.grid.isEditing()) << how;

        // A paste over the locked cell fills the cells around it only.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td\r\n"));
        g.grid.setActiveCell(1, 1);
        g.grid.paste();
        EXPECT_EQ(g.grid.text(2, 2), QStringLiteral("lukittu")) << how;
        EXPECT_EQ(g.grid.text(1, 2), g.grid.isLocked(1, 2) ? QString() : QStringLiteral("c"))
            << how;

        // A value the user picks for the cell (from a list beside the
        // grid) obeys the lock as typing does; an open cell takes it.
        EXPECT_FALSE(g.grid.enterText(2, 2, QStringLiteral("valittu"))) << how;
        EXPECT_EQ(g.grid.text(2, 2), QStringLiteral("lukittu")) << how;
        EXPECT_EQ(g.grid.enterText(4, 4, QStringLiteral("valittu")), !g.grid.isLocked(4, 4))
            << how;
        EXPECT_EQ(g.grid.text(4, 4), g.grid.isLocked(4, 4) ? QString() : QStringLiteral("valittu"))
            << how;

        // The program writes locked cells as any.
        EXPECT_TRUE(g.grid.setText(2, 2, QStringLiteral("ohjelma"))) << how;
        EXPECT_EQ(g.grid.text(2, 2), QStringLiteral("ohjelma")) << how;
    }
}

// A pick that fills several cells of a row (an account and its name) is
// taken whole or not at all: one cell typing may not change refuses it all,
// so a protected row never gets half a pick.
TEST(GridLock, APickOfSeveralCellsIsTakenWholeOrNotAtAll) {
    FinnishGrid g(4, 3);
    g.grid.setText(3, 2, QStringLiteral("nimi"));
    g.grid.setLocked(3, 2, true);
    int told = 0;
    g.grid.events().cellChanged = [&](int, int) { ++told; };
    EXPECT_FALSE(g.grid.enterTexts(2, {{2, QStringLiteral("4000")}, {3, QStringLiteral("Ostot")}}));
    EXPECT_EQ(g.grid.text(2, 2), QString());
    EXPECT_EQ(g.grid.text(3, 2), QStringLiteral("nimi"));
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(g.grid.mayEnter(3, 2));
    EXPECT_FALSE(g.grid.mayEnter(5, 2));  // outside the grid
    EXPECT_TRUE(g.grid.enterTexts(3, {{2, QStringLiteral("4000")}, {3, QStringLiteral("Ostot")}}));
    EXPECT_EQ(g.grid.text(2, 3), QStringLiteral("4000"));
    EXPECT_EQ(g.grid.text(3, 3), QStringLiteral("Ostot"));
    EXPECT_EQ(told, 2);
    // Unprotected, the locked cell takes the pick as typing would.
    g.grid.setProtect(false);
    EXPECT_TRUE(g.grid.enterTexts(2, {{2, QStringLiteral("4000")}, {3, QStringLiteral("Ostot")}}));
    EXPECT_EQ(g.grid.text(3, 2), QStringLiteral("Ostot"));
}

TEST(GridLock, UnlockingAndProtectionDecide) {
    FinnishGrid g(3, 3);
    g.grid.setLocked(-1, -1, true);
    g.grid.setLocked(2, 2, false);  // one cell open in a locked grid
    EXPECT_FALSE(g.grid.isLocked(2, 2));
    EXPECT_TRUE(g.grid.isLocked(2, 3));
    g.grid.setActiveCell(2, 2);
    type(g.grid, QStringLiteral("auki"));
    key(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid.text(2, 2), QStringLiteral("auki"));

    // Locking the column again takes the cell's own lock away.
    g.grid.setLocked(2, -1, true);
    EXPECT_TRUE(g.grid.isLocked(2, 2));

    // Without protection a locked cell takes typing.
    g.grid.setProtect(false);
    g.grid.setActiveCell(2, 2);
    type(g.grid, QStringLiteral("z"));
    key(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid.text(2, 2), QStringLiteral("z"));
}

TEST(GridLock, LockedCellsAreDrawnInTheLockColours) {
    FinnishGrid g(2, 2);
    g.grid.setLockColors(QColor(255, 255, 232), QColor(Qt::blue));
    g.grid.setLocked(1, 1, true);
    const QModelIndex locked = g.grid.model()->index(0, 0), open = g.grid.model()->index(0, 1);
    EXPECT_EQ(locked.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 232));
    EXPECT_EQ(locked.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(open.data(Qt::BackgroundRole).isValid());
    g.grid.setProtect(false);
    EXPECT_FALSE(locked.data(Qt::BackgroundRole).isValid());
}
