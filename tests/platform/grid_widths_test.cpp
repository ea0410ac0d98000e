#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>

using kx::platform::Money;
using kx::platform::grid::SpreadGrid;

namespace {

// What a column's text needs in the grid's fonts, at the least.
int headingWidth(const SpreadGrid& grid, const QString& text) {
    return grid.horizontalHeader()->fontMetrics().horizontalAdvance(text);
}
int cellWidth(const SpreadGrid& grid, const QString& text) {
    return grid.fontMetrics().horizontalAdvance(text);
}

}  // namespace

// Widths given in characters of the original's font cut longer headings and
// cells ("Laskutettava yhte..", "22.12.."): a shown grid widens each column
// to its heading and the texts of its first rows, and never narrows one.
TEST(GridWidths, ColumnsWidenToTheirHeadingAndFirstRows) {
    SpreadGrid grid;
    grid.setColumnCount(4);
    grid.setRowCount(3);
    struct Case {
        int col;
        double chars;  // the width the window gives
        const char* heading;
        const char* cell;
    };
    const Case cases[] = {
        {1, 3, "Laskutettava yhteensä", "1"},      // the heading is the widest
        {2, 4, "Pvm", "22.12.2026"},               // a cell is the widest
        {3, 30, "Nimi", "Oy"},                     // wide enough already: kept
        {4, 5, "IBAN", "FI21 1234 5600 0007 85"},  // a long code
    };
    for (const Case& c : cases) {
        grid.setText(c.col, 0, QString::fromUtf8(c.heading));
        grid.setText(c.col, 2, QString::fromUtf8(c.cell));
        grid.setColumnWidthChars(c.col, c.chars);
    }
    grid.resize(900, 300);
    grid.show();
    QApplication::processEvents();
    for (const Case& c : cases) {
        const int width = grid.columnWidth(c.col - 1);
        const int given = int(std::lround(c.chars * grid.fontMetrics().horizontalAdvance(u'0')));
        EXPECT_GE(width, given) << c.heading;
        EXPECT_GT(width, headingWidth(grid, QString::fromUtf8(c.heading))) << c.heading;
        EXPECT_GT(width, cellWidth(grid, QString::fromUtf8(c.cell))) << c.heading;
    }
    EXPECT_EQ(grid.columnWidth(2),
              int(std::lround(30 * grid.fontMetrics().horizontalAdvance(u'0'))));

    // A text written after the showing widens its column too, once the
    // program is done writing.
    const QString longer = QStringLiteral("Asunto Oy Pitkänimisen Talon Yhtiö");
    grid.setText(3, 3, longer);
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(2), cellWidth(grid, longer));
}

TEST(GridWidths, HiddenAndZeroWidthColumnsStayUnseen) {
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    for (int c = 1; c <= 3; ++c) {
        grid.setText(c, 0, QStringLiteral("Pitkä sarakeotsikko"));
        grid.setText(c, 1, QStringLiteral("Pitkä solun teksti tässä"));
        grid.setColumnWidthChars(c, 2);
    }
    grid.setColumnWidthChars(2, 0);
    grid.setColumnVisible(3, false);
    grid.show();
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(0), headingWidth(grid, QStringLiteral("Pitkä sarakeotsikko")));
    EXPECT_EQ(grid.columnWidth(1), 0);
    EXPECT_FALSE(grid.isColumnVisible(3));
    EXPECT_DOUBLE_EQ(grid.columnWidthChars(3), 2.0);
}

// Amounts lined up at the left edge and without thousands were hard to
// read: amount cells show right-aligned in thousands with the grid's own
// separators, while the text the program reads stays as written.
TEST(GridWidths, AmountsShowRightAlignedInThousands) {
    SpreadGrid grid;
    grid.setColumnCount(2);
    grid.setRowCount(1);
    grid.setNumberCharacters(u',', QChar(0x00A0));
    grid.setNumberCell(1, -1, 2, Money::fromUnits(-1000000000), Money::fromUnits(1000000000));
    struct Case {
        int col;
        const char* written;
        const char* shown;
        bool right;
    };
    const Case cases[] = {
        {1, "1234567,5", "1\u00A0234\u00A0567,50", true},  // a number cell
        {2, "-12345,00", "-12\u00A0345,00", true},         // an amount kept as text
        {2, "999,99", "999,99", true},
        {2, "22.12.2026", "22.12.2026", false},  // a date is no amount
        {2, "FI2112345600000785", "FI2112345600000785", false},
        {2, "12,5", "12,5", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(grid.setText(c.col, 1, QString::fromUtf8(c.written))) << c.written;
        const QModelIndex at = grid.model()->index(0, c.col - 1);
        EXPECT_EQ(at.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.shown)) << c.written;
        const auto align = Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(bool(align & Qt::AlignRight), c.right) << c.written;
    }
    // The program reads what it wrote.
    grid.setText(2, 1, QStringLiteral("-12345,00"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("-12345,00"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("1234567,50"));
}
