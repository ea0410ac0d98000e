#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QPdfDocument>
#include <QPrinter>

using kx::platform::grid::SpreadGrid;
using kx::test::TempFolder;

namespace {

// Prints a grid of that many data rows, every second of the first
// 2 * hidden rows hidden, to a PDF; the pages the PDF has.
int pdfPages(const TempFolder& dir, int dataRows, int hidden, int* printed) {
    SpreadGrid grid;
    grid.setColumnCount(5);
    grid.setRowCount(5000);  // only the rows up to the last one holding data print
    grid.setText(1, 0, QStringLiteral("Tili"));
    for (int r = 1; r <= dataRows; ++r) {
        grid.setText(1, r, QString::number(1900 + r));
        grid.setText(2, r, QStringLiteral("Rivi %1").arg(r));
    }
    for (int r = 1; r <= hidden; ++r) grid.setRowVisible(2 * r, false);
    const QString path = dir.file(QStringLiteral("grid%1_%2.pdf").arg(dataRows).arg(hidden));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    *printed = grid.print(printer, QStringLiteral("Tositteen kirjaus"));
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None) return -1;
    const QSizeF size = pdf.pagePointSize(0);
    EXPECT_NEAR(size.width(), 595, 1) << "A4";
    return pdf.pageCount();
}

}  // namespace

TEST(GridPrint, APrintToPdfHasTheExpectedPages) {
    TempFolder dir;
    // An A4 page less its two one-inch margins holds 9.7 inches: some forty
    // rows of the screen's height under the page header and the headings.
    struct Case {
        int dataRows, hidden;
        int minPages, maxPages;
    };
    const Case cases[] = {
        {0, 0, 1, 1}, {1, 0, 1, 1}, {30, 0, 1, 1}, {100, 0, 2, 3}, {200, 0, 4, 6}};
    int pagesOf100 = 0, pagesOf200 = 0;
    for (const Case& c : cases) {
        int printed = 0;
        const int pages = pdfPages(dir, c.dataRows, c.hidden, &printed);
        EXPECT_EQ(pages, printed) << c.dataRows;
        EXPECT_GE(pages, c.minPages) << c.dataRows;
        EXPECT_LE(pages, c.maxPages) << c.dataRows;
        if (c.dataRows == 100) pagesOf100 = pages;
        if (c.dataRows == 200) pagesOf200 = pages;
    }
    EXPECT_GT(pagesOf200, pagesOf100);
    // Hidden rows are not printed: 200 rows with 100 hidden print as 100.
    int printed = 0;
    EXPECT_EQ(pdfPages(dir, 200, 100, &printed), pagesOf100);
}
