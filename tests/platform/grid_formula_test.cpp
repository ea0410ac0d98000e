#include "platform/grid/formula.h"
#include "platform/grid/spread_grid.h"

#include "common/test_support.h"
#include "grid_driver.h"

#include <gtest/gtest.h>

using kx::platform::Money;
using kx::platform::grid::columnLetters;
using kx::platform::grid::SpreadGrid;

namespace {

Money amount(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// The invoice rows of a register window: A row, B product_id, C product_name,
// D sales_account, E cost_account, F unit, G unit_price, H amount,
// I discount_percent, J discount, K total_excl_vat, L vat_percent, M vat,
// N total_incl_vat; the computed columns with two decimals.
struct InvoiceRows {
    InvoiceRows() {
        grid.setColumnCount(14);
        grid.setRowCount(5);
        for (int c : {7, 8, 9, 12})
            grid.setNumberCell(c, -1, 4, Money::fromUnits(-1000000), Money::fromUnits(1000000));
        for (int c : {10, 11, 13, 14})
            grid.setNumberCell(c, -1, 2, Money::fromUnits(-1000000), Money::fromUnits(1000000));
    }
    void row(int r, const char* price, const char* qty, const char* discount, const char* vat) {
        grid.setText(7, r, QString::fromUtf8(price));
        grid.setText(8, r, QString::fromUtf8(qty));
        grid.setText(9, r, QString::fromUtf8(discount));
        grid.setText(12, r, QString::fromUtf8(vat));
    }
    SpreadGrid grid;
};

}  // namespace

TEST(GridFormula, TheInvoiceRowFormulasFollowTheirRow) {
    InvoiceRows g;
    ASSERT_TRUE(g.grid.setFormula(10, QStringLiteral("G#*H#*I#*0.01")));
    ASSERT_TRUE(g.grid.setFormula(11, QStringLiteral("G#*H#-J#")));
    ASSERT_TRUE(g.grid.setFormula(13, QStringLiteral("K#*L#*0.01")));
    ASSERT_TRUE(g.grid.setFormula(14, QStringLiteral("K#+M#")));
    g.row(1, "12.5", "3", "10", "24");
    g.row(3, "0.99", "7", "0", "25.5");
    struct Case {
        int row;
        const char *discount, *excl, *vat, *incl;
    };
    const Case cases[] = {
        {1, "3.75", "33.75", "8.10", "41.85"},
        {2, "", "", "", ""},  // an empty row stays empty
        {3, "0.00", "6.93", "1.77", "8.70"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.grid.value(10, c.row), QString::fromUtf8(c.discount)) << c.row;
        EXPECT_EQ(g.grid.value(11, c.row), QString::fromUtf8(c.excl)) << c.row;
        EXPECT_EQ(g.grid.value(13, c.row), QString::fromUtf8(c.vat)) << c.row;
        EXPECT_EQ(g.grid.value(14, c.row), QString::fromUtf8(c.incl)) << c.row;
    }
    // A changed cell recomputes its own row only.
    g.grid.setText(8, 1, QStringLiteral("4"));
    EXPECT_EQ(g.grid.value(14, 1), QStringLiteral("55.80"));
    EXPECT_EQ(g.grid.value(14, 3), QStringLiteral("8.70"));
}

TEST(GridFormula, TheVariantAndRoundedFormulas) {
    InvoiceRows g;
    ASSERT_TRUE(g.grid.setFormula(10, QStringLiteral("ROUNDUP(G#*H#*I#*0.01,2)")));
    ASSERT_TRUE(g.grid.setFormula(14, QStringLiteral("(G#*H#)-J#")));
    ASSERT_TRUE(g.grid.setFormula(11, QStringLiteral("N#/(1+L#/100)")));
    g.row(1, "9.99", "3", "7", "24");
    // 9.99 * 3 * 7 % = 2.0979, up to 2.10; 29.97 - 2.10 = 27.87; / 1.24 = 22.4758...
    EXPECT_EQ(g.grid.value(10, 1), QStringLiteral("2.10"));
    EXPECT_EQ(g.grid.value(14, 1), QStringLiteral("27.87"));
    EXPECT_EQ(g.grid.value(11, 1), QStringLiteral("22.48"));
    EXPECT_EQ(*g.grid.number(11, 1), amount("22.48"));
}

TEST(GridFormula, RoundingTiesAndDirections) {
    struct Case {
        const char* formula;
        const char* input;
        const char* result;
    };
    const Case cases[] = {
        {"ROUND(A#,2)", "2.345", "2.3400"},
        {"ROUND(A#,2)", "2.355", "2.3600"},
        {"ROUND(A#,2)", "-2.345", "-2.3400"},
        {"ROUND(A#,0)", "2.5", "2.0000"},
        {"ROUND(A#,0)", "3.5", "4.0000"},
        {"ROUND(A#,2)", "2.3451", "2.3500"},
        {"ROUNDUP(A#,2)", "2.341", "2.3500"},
        {"ROUNDUP(A#,2)", "-2.341", "-2.3500"},
        {"ROUNDUP(A#,2)", "2.34", "2.3400"},
        {"TRUNCATE(A#,2)", "2.349", "2.3400"},
        {"TRUNCATE(A#,2)", "-2.349", "-2.3400"},
        {"TRUNCATE(A#,0)", "7.99", "7.0000"},
        {"A#/3", "1", "0.3333"},
        {"A#/3", "2", "0.6667"},
        {"2^A#", "10", "1024.0000"},
        {"A#^2", "1.5", "2.2500"},
        {"-A#^2", "3", "9.0000"},
        {"2^-A#", "2", "0.2500"},
        {"(A#+1)*(A#-1)", "4", "15.0000"},
        {"A#/0", "1", ""},
        {"A#^0.5", "4", ""},
        {"A#*1", "", ""},
        {"7", "", "7.0000"},
    };
    for (const Case& c : cases) {
        SpreadGrid grid;
        grid.setColumnCount(2);
        grid.setRowCount(1);
        grid.setNumberCell(-1, -1, 4, Money::fromUnits(-1000000), Money::fromUnits(1000000));
        ASSERT_TRUE(grid.setFormula(2, QString::fromUtf8(c.formula))) << c.formula;
        grid.setText(1, 1, QString::fromUtf8(c.input));
        EXPECT_EQ(grid.value(2, 1), QString::fromUtf8(c.result)) << c.formula << " " << c.input;
    }
}

TEST(GridFormula, SumOverTheRowAndColumnsPastZ) {
    SpreadGrid grid;
    grid.setColumnCount(28);
    grid.setRowCount(2);
    ASSERT_TRUE(grid.setFormula(15, QStringLiteral("SUM(C#:N#)")));
    ASSERT_TRUE(grid.setFormula(28, QStringLiteral("aa#*2+Z#")));
    for (int c = 3; c <= 14; ++c) grid.setText(c, 1, QString::number(c - 2));
    grid.setText(2, 1, QStringLiteral("100"));  // outside the range
    grid.setText(27, 1, QStringLiteral("1.25"));
    grid.setText(26, 1, QStringLiteral("0.5"));
    EXPECT_EQ(grid.text(15, 1), QStringLiteral("78"));
    EXPECT_EQ(grid.text(28, 1), QStringLiteral("3"));
    EXPECT_EQ(grid.text(15, 2), QString());
    EXPECT_EQ(columnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(columnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(columnLetters(28), QStringLiteral("AB"));
    EXPECT_EQ(columnLetters(53), QStringLiteral("BA"));
}

TEST(GridFormula, AFormulaThatDoesNotParseIsRefused) {
    const char* bad[] = {"G#*",     "ROUND(G#)", "ROUND(G#,x)",  "FOO(1)", "G#+(1", "1..2", "G#G#",
                         "SUM(C#)", "G",         "ROUND(G#,-1)", "G# H#",  "#",     "",     "B#+1"};
    for (const char* text : bad) {
        SpreadGrid grid;
        grid.setColumnCount(8);
        grid.setRowCount(1);
        ASSERT_TRUE(grid.setFormula(2, QStringLiteral("A#*2")));
        QString why;
        const QString formula = QString::fromUtf8(text);
        if (formula.isEmpty()) {
            // The empty text takes the formula away.
            EXPECT_TRUE(grid.setFormula(2, formula));
            EXPECT_EQ(grid.formula(2), QString());
            continue;
        }
        EXPECT_FALSE(grid.setFormula(2, formula, &why)) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
        EXPECT_EQ(grid.formula(2), QStringLiteral("A#*2")) << text;
    }
    // Two formulas reading each other have no order.
    SpreadGrid grid;
    grid.setColumnCount(3);
    grid.setRowCount(1);
    ASSERT_TRUE(grid.setFormula(1, QStringLiteral("B#+1")));
    EXPECT_FALSE(grid.setFormula(2, QStringLiteral("A#+1")));
    EXPECT_TRUE(grid.setFormula(3, QStringLiteral("A#+B#")));
}

// A row's net amount, worked out from its total by its rate, could not be
// typed: the typed net was dropped and the row showed 0,00. A formula column
// that may be typed keeps the typed amount by setting the total it is worked
// out from, and the row's other formulas follow; one that may not, and one
// whose formula does not move with its source, refuse the typing.
TEST(GridFormula, AnAmountTypedIntoAFormulaColumnSetsItsSource) {
    struct Case {
        const char* what;
        bool typable;
        const char* rate;
        const char* typed;
        const char *net, *vat, *total;
    };
    const Case cases[] = {
        {"24 %", true, "24", "200,00\t", "200,00", "48,00", "248,00"},
        {"25,5 % with Enter", true, "25,5", "200\r", "200,00", "51,00", "251,00"},
        {"not typable", false, "24", "200,00\t", "0,00", "0,00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kx::test::FinnishGrid g(4, 2);
        // 1 rate, 2 net = total / (1 + rate / 100), 3 VAT = total - net, 4 total.
        for (int col = 1; col <= 4; ++col)
            g.grid.setNumberCell(col, -1, 2, kx::platform::Money::fromUnits(-1000000),
                                 kx::platform::Money::fromUnits(1000000));
        ASSERT_TRUE(g.grid.setFormula(2, QStringLiteral("ROUND(D#/(1+A#/100),2)")));
        ASSERT_TRUE(g.grid.setFormula(3, QStringLiteral("D#-B#")));
        g.grid.setFormulaTypedBack(2, c.typable);
        g.grid.setActiveCell(1, 1);
        kx::test::type(g.grid, QString::fromUtf8(c.rate));
        kx::test::key(g.grid, Qt::Key_Tab);
        ASSERT_EQ(g.grid.activeColumn(), 2);
        const QString typed = QString::fromUtf8(c.typed);
        kx::test::type(g.grid, typed.chopped(1));
        kx::test::key(g.grid, typed.endsWith(u'\t') ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(g.grid.text(2, 1), QString::fromUtf8(c.net));
        EXPECT_EQ(g.grid.text(3, 1), QString::fromUtf8(c.vat));
        EXPECT_EQ(g.grid.text(4, 1), QString::fromUtf8(c.total));
    }
}
