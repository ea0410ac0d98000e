/*
 * Checks the form definitions and main menus that loadBuiltInTexts reads from a folder and that
 * fldText and txtMainMenu then hand out by file name or index. The tests take the definitions
 * apart with HaeOsio for a section and HaeAsetusArvo for one setting, while columnLines splits a
 * section into its comma-separated parts. The loaded texts are shared by the whole program, so the
 * fixture loads them before each of its tests, and the loading test at the end loads the real
 * folder again after trying an empty one.
 */
#include "core/builtin_texts.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kx::core;

namespace {

// Loading again before each test keeps the tests independent of their order and of what an earlier
// load left behind.
class BuiltInTexts : public ::testing::Test {
  protected:
    void SetUp() override { loadBuiltInTexts(kx::test::dataPath(QString())); }
};

// The column lines of a section: every non-empty line split at ",".
std::vector<QStringList> columnLines(const QString& definition, const QString& heading) {
    // Empty parts are kept, so a part's index is its position in the line even where commas follow
    // each other. An empty text gives one line with a single empty part, not an empty list.
    std::vector<QStringList> lines;
    for (const QString& line : HaeOsio(heading, definition).split(QStringLiteral("\r\n"))) {
        QStringList parts = line.split(u',');
        for (QString& part : parts) part = SiistiTeksti(part);
        lines.push_back(parts);
    }
    return lines;
}

}  // namespace

TEST_F(BuiltInTexts, FormDefinitionsAreFoundByTheirFileNameInAnyCase) {
    const QString customers = fldText(QStringLiteral("Customers.fld"));
    // Without this the comparisons below would also hold if every lookup came back empty.
    ASSERT_FALSE(customers.isEmpty());
    EXPECT_EQ(fldText(QStringLiteral("customers.fld")), customers);
    EXPECT_EQ(fldText(QStringLiteral("Customers.FLD")), customers);
    // Only the last part of a path counts, so a definition is found whatever folder the caller
    // names.
    EXPECT_EQ(fldText(QStringLiteral("/opt/kx4700/invoicing/CUSTOMERS.FLD")), customers);
    EXPECT_EQ(fldText(QStringLiteral("Customers.txt")), QString());
    // Menu1.txt is the name of a menu text, yet fldText does not give it: menus are reached
    // through txtMainMenu alone.
    EXPECT_EQ(fldText(QStringLiteral("Menu1.txt")), QString());
    EXPECT_EQ(fldText(QString()), QString());
}

TEST_F(BuiltInTexts, ThirteenDefinitionsWithCrLfAndTabs) {
    ASSERT_EQ(builtInFormNames().size(), 13);
    for (const QString& name : builtInFormNames()) {
        const QString text = fldText(name);
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        // Matches a line feed with anything but a carriage return before it. The tests split at
        // "\r\n", so lines joined by a bare line feed would be read as one.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
            << name.toStdString();
        EXPECT_TRUE(text.contains(u'\t')) << name.toStdString();
        EXPECT_FALSE(
            HaeAsetusArvo(HaeOsio(QStringLiteral("[Form]"), text), QStringLiteral("Caption"))
                .isEmpty())
            << name.toStdString();
        // Every column line has its five parts.
        for (const QStringList& parts : columnLines(text, QStringLiteral("[Main Table Columns]")))
            EXPECT_GE(parts.size(), 5)
                << name.toStdString() << ": " << parts.join(',').toStdString();
    }
}

TEST_F(BuiltInTexts, TheInvoiceDefinitionAsTheRegisterWindowReadsIt) {
    const QString invoices = fldText(QStringLiteral("Invoices.fld"));
    const QString form = HaeOsio(QStringLiteral("[Form]"), invoices);
    EXPECT_EQ(HaeAsetusArvo(form, QStringLiteral("Caption")), QStringLiteral("Invoices"));
    EXPECT_EQ(HaeAsetusArvo(form, QStringLiteral("RecordSource")),
              QStringLiteral("Select * From invoices ORDER BY invoice_id"));
    EXPECT_EQ(HaeAsetusArvo(form, QStringLiteral("Grid Table")),
              QStringLiteral("invoice_rows,invoice_id,invoice_id"));
    EXPECT_EQ(HaeAsetusArvo(form, QStringLiteral("IsGrid1")), QStringLiteral("True"));
    EXPECT_EQ(
        HaeAsetusArvo(HaeOsio(QStringLiteral("[Grid Relations]"), invoices),
                      QStringLiteral("Relation 1")),
        QStringLiteral(
            "product_id,product_id,name,sales_account,,unit,price_excl_vat,,discount_percent,,,"
            "vat_percent"));
    // The second grid's relation differs from the first only in its price field: price_incl_vat in
    // place of price_excl_vat. The empty places between commas belong to the value and must stay,
    // as they keep the later names in position.
    EXPECT_EQ(
        HaeAsetusArvo(HaeOsio(QStringLiteral("[Grid Relations2]"), invoices),
                      QStringLiteral("Relation 1")),
        QStringLiteral(
            "product_id,product_id,name,sales_account,,unit,price_incl_vat,,discount_percent,,,"
            "vat_percent"));
    const auto main = columnLines(invoices, QStringLiteral("[Main Table Columns]"));
    // Stops the test before main[0] to main[2] are read from a list that is too short.
    ASSERT_GE(main.size(), 3u);
    EXPECT_EQ(main[0][0], QStringLiteral("invoice_id"));
    EXPECT_EQ(main[1][0], QStringLiteral("date"));
    EXPECT_EQ(main[2][0], QStringLiteral("customer_id"));
    EXPECT_EQ(columnLines(invoices, QStringLiteral("[Grid1 Columns]")).size(), 14u);
    const QString calculated = HaeOsio(QStringLiteral("[Calculated Fields]"), invoices);
    // Index 1 is the second line of the section. value() gives an empty string when there is no
    // such line, so a short section fails the comparison instead of reading past the end.
    EXPECT_EQ(calculated.split(QStringLiteral("\r\n")).value(1),
              QStringLiteral("due_date = date + payment_terms"));
    // The whole section is compared, which shows that HaeOsio returns it without its heading or a
    // closing line break. The heading must match up to its bracket, since "[Calculated Fields"
    // begins two headings here.
    EXPECT_EQ(
        HaeOsio(QStringLiteral("[Calculated Fields From Grid]"), invoices),
        QStringLiteral(
            "total_excl_vat = total_excl_vat\r\ntotal_incl_vat = total_incl_vat\r\nvat = vat"));
}

// The import definitions window joined its rows to the invoice rows table:
// a leftover first "Grid Table" line pointed at invoice_rows.
TEST_F(BuiltInTexts, TheImportDefinitionsKeepTheirRowsInTheirOwnTable) {
    const QString form =
        HaeOsio(QStringLiteral("[Form]"), fldText(QStringLiteral("Import_def.fld")));
    EXPECT_EQ(HaeAsetusArvo(form, QStringLiteral("Grid Table")),
              QStringLiteral("import_map_rows,import_map_id,id"));
    // HaeAsetusArvo gives a single value, so a second "Grid Table" line would go unseen by the
    // check above. Counting the lines shows that there is just one.
    EXPECT_EQ(form.count(QStringLiteral("Grid Table=")), 1);
    const auto grid =
        columnLines(fldText(QStringLiteral("Import_def.fld")), QStringLiteral("[Grid1 Columns]"));
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[3][3], QStringLiteral("C import_col"));
}

TEST_F(BuiltInTexts, TheRecurringTransactionsGrid) {
    const QString text = fldText(QStringLiteral("recurringtransactions_bk.fld"));
    EXPECT_EQ(HaeAsetusArvo(HaeOsio(QStringLiteral("[Form]"), text), QStringLiteral("Grid Table")),
              QStringLiteral("recurringtransactions,transactionno,transactionno"));
    const auto grid = columnLines(text, QStringLiteral("[Grid1 Columns]"));
    ASSERT_EQ(grid.size(), 8u);
    // The outer parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its own arguments.
    EXPECT_EQ(grid[0], (QStringList{"row", "Row", "0", "N0"}));
    EXPECT_EQ(grid[7], (QStringList{"credit", "Credit", "10", "N2"}));
}

TEST_F(BuiltInTexts, ThreeMainMenus) {
    EXPECT_EQ(txtMainMenuFileName(0), QStringLiteral("Menu1.txt"));
    // Menus 0 and 1 share a file name but not a text, as the first lines below show, so the name
    // alone does not tell which menu is meant.
    EXPECT_EQ(txtMainMenuFileName(1), QStringLiteral("Menu1.txt"));
    EXPECT_EQ(txtMainMenuFileName(2), QStringLiteral("Menu2.txt"));
    EXPECT_TRUE(txtMainMenu(0).startsWith(QStringLiteral("[Invoicing]\r\n")));
    EXPECT_TRUE(txtMainMenu(1).startsWith(QStringLiteral("[Bookkeeping]\r\n")));
    EXPECT_TRUE(txtMainMenu(2).startsWith(QStringLiteral("[Invoicing]\r\n")));
    // An index outside the three menus, on either side, gives an empty text and no error.
    EXPECT_EQ(txtMainMenu(3), QString());
    EXPECT_EQ(txtMainMenu(-1), QString());

    // The variant has the import commands in place of the dictionary, no
    // receipt of payment and no e-mail settings.
    EXPECT_TRUE(txtMainMenu(0).contains(QStringLiteral("FormLayout=Dictionary.fld")));
    EXPECT_FALSE(txtMainMenu(2).contains(QStringLiteral("Dictionary")));
    // Its "Import data" named a command nothing runs and is not offered.
    EXPECT_FALSE(txtMainMenu(2).contains(QStringLiteral("Function=ImportData")));
    EXPECT_TRUE(txtMainMenu(2).contains(QStringLiteral("FormLayout=Import_def.fld")));
    EXPECT_FALSE(txtMainMenu(2).contains(QStringLiteral("Receipt of payment")));
    EXPECT_FALSE(txtMainMenu(2).contains(QStringLiteral("E-mail settings")));
    // The line break and the indent are part of the comparison, so this also shows that the
    // command stands directly under its own caption.
    EXPECT_TRUE(
        txtMainMenu(0).contains(QStringLiteral("E-mail settings\r\n    Function=EMailSettings")));
}

TEST_F(BuiltInTexts, EveryMenuCommandNamesAShippedDefinitionOrAReport) {
    for (int i = 0; i < MainMenuCount; ++i) {
        int tops = 0;
        for (const QString& line : txtMainMenu(i).split(QStringLiteral("\r\n"))) {
            const QString trimmed = line.trimmed();
            // A line holding only "*" is counted towards the total checked after the loop: five in
            // the bookkeeping menu, index 1, and six in the other two.
            if (trimmed == u"*") ++tops;
            if (trimmed.startsWith(QStringLiteral("FormLayout="))) {
                // "FormLayout=" is 11 characters long, so mid(11) is the file name, and fldText
                // must know it.
                EXPECT_FALSE(fldText(trimmed.mid(11)).isEmpty()) << trimmed.toStdString();
            }
            if (trimmed.startsWith(QStringLiteral("ReportFile="))) {
                // For reports only the ending is checked, in either letter case, not whether the
                // report exists.
                EXPECT_TRUE(trimmed.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
                    << trimmed.toStdString();
            }
        }
        EXPECT_EQ(tops, i == 1 ? 5 : 6) << i;
    }
}

// A plain TEST, because it does its own loading. It has its own suite name since GoogleTest does
// not let TEST and TEST_F share one.
TEST(BuiltInTextsLoading, AMissingFileIsReportedByName) {
    kx::test::TempFolder empty;
    try {
        loadBuiltInTexts(empty.path());
        FAIL() << "no error";
    } catch (const kx::platform::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Company.fld"))) << e.text().toStdString();
    }
    // Loads the real texts again after the failed attempt, so that tests run later in the same
    // process find them. It also shows that a failed load does not prevent the next one.
    loadBuiltInTexts(kx::test::dataPath(QString()));
    EXPECT_FALSE(fldText(QStringLiteral("Company.fld")).isEmpty());
}
