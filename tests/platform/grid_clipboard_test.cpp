#include "platform/grid/spread_grid.h"

#include "common/test_support.h"
#include "grid_driver.h"

#include "platform/error.h"
#include "platform/number_entry.h"
#include "platform/ui/prompt.h"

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

// A pasted "1,5" where the comma groups thousands stood as 15, as a typed one
// did: the cell it is meant for keeps what it had, the rest of the block is
// pasted, and the first refusal is told with the forms' message.
TEST(GridClipboard, APastedNumberGroupedWhereNoThousandsStandIsRefusedAsTyped) {
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    kx::platform::ui::ScriptedPrompts prompts;
    FinnishGrid g(3, 1);
    for (int col = 1; col <= 3; ++col)
        g.grid.setNumberCell(col, -1, 2, Money::fromUnits(-99999), Money::fromUnits(99999), true);
    g.grid.setNumberCharacters(u'.', u',');
    g.grid.setText(1, 0, QStringLiteral("Price"));
    g.grid.setText(1, 1, QStringLiteral("2"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1,5\t1,250.00\t5,00"));
    g.grid.setActiveCell(1, 1);
    key(g.grid, Qt::Key_V, Qt::ControlModifier);
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
    EXPECT_EQ(g.grid.value(1, 1), QStringLiteral("2.00"));
    EXPECT_EQ(g.grid.value(2, 1), QStringLiteral("1250.00"));
    EXPECT_EQ(g.grid.value(3, 1), QString());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        QStringLiteral("Error (Price): '1,5' is not a number; decimals follow a point")))
        << prompts.last().prompt.toStdString();
}

// A pasted number was rounded twice, cut to four decimals and then rounded
// halves to even: 0,125031 stood as 0,12, and at an exact half a cell and a
// form field disagreed (2,005 gave 2,00 in a cell, 2,01 in a field). Fields
// also took texts a cell refuses ("+12", "10-" as -10, blanks inside the
// digits where "," groups, "2.1,35" as 2,135). A number has one reading,
// readTypedNumber, with one rounding halves away from zero: a cell pasted
// into and the reading itself agree (the fields' side is walked in the
// roads); what it refuses no cell takes.
TEST(GridClipboard, APastedOrTypedNumberHasTheOneReadingAndIsRoundedOnce) {
    struct Case {
        QChar decimal, thousand;
        const char* text;
        const char* value;  // the two-decimal cell's value; "" refused
    };
    const QChar nbsp(0x00A0);
    const Case cases[] = {
        {u',', nbsp, "0,125031", "0.13"},
        {u',', nbsp, "2,005", "2.01"},
        {u',', nbsp, "-2,005", "-2.01"},
        {u',', nbsp, "0,124951", "0.12"},
        {u',', nbsp, "1 234,567", "1234.57"},
        {u',', nbsp, "1.5", "1.50"},
        {u',', nbsp, "+12", ""},
        {u',', nbsp, "10-", ""},
        {u',', nbsp, "1e3", ""},
        {u',', nbsp, "12,5 %", "12.50"},
        {u',', nbsp, "12 %5", ""},
        {u'.', u',', "1,250.005", "1250.01"},
        {u'.', u',', "1 250.00", ""},
        {u'.', u',', "2.1,35", ""},
        {u'.', u',', "1,5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QString value = QString::fromUtf8(c.value);
        const std::optional<Money> read =
            kx::platform::readTypedNumber(text, 2, c.decimal, c.thousand);
        EXPECT_EQ(read ? read->toText(2) : QString(), value);
        kx::platform::ui::ScriptedPrompts prompts;
        FinnishGrid g(2, 2);
        g.grid.setNumberCharacters(c.decimal, c.thousand);
        g.grid.setNumberCell(1, -1, 2, Money::fromUnits(-10000), Money::fromUnits(10000));
        QGuiApplication::clipboard()->setText(text);
        g.grid.setActiveCell(1, 1);
        key(g.grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g.grid.value(1, 1), value) << "pasted";
    }
}
