// Printing a grid: its data rows and visible columns as they show, with the
// column headings and a page header on every page, inside one-inch margins.

#include "platform/error.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/spread_grid.h"

#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace kx::platform::grid {

int SpreadGrid::print(QPrinter& printer, const QString& header) const {
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(482, englishTexts() ? QStringLiteral("The printer cannot be opened.")
                                        : QStringLiteral("Tulostinta ei voi avata."));

    // The screen's pixels become the page's: the grid prints at its size on
    // the screen, made narrower only when it is wider than the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    std::vector<int> cols;
    int width = 0;
    for (int c = 1; c <= columnCount(); ++c)
        if (isColumnVisible(c) && columnWidth(c - 1) > 0) {
            cols.push_back(c);
            width += columnWidth(c - 1);
        }
    double scale = printer.resolution() / 96.0;
    if (width > 0 && width * scale > page.width())
        scale = page.width() / static_cast<double>(width);
    painter.scale(scale, scale);
    const double pageWidth = page.width() / scale, pageHeight = page.height() / scale;

    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int headerHeight = rowHeight * 2;
    std::vector<int> rows;
    for (int r = 1, last = lastDataRow(); r <= last; ++r)
        if (isRowVisible(r)) rows.push_back(r);
    const int perPage =
        std::max(1, static_cast<int>((pageHeight - headerHeight - rowHeight) / rowHeight));
    const int pages = std::max<int>(1, static_cast<int>((rows.size() + perPage - 1) / perPage));

    const QColor lines(192, 192, 192);
    QFont plain = font();
    for (int p = 0; p < pages; ++p) {
        if (p > 0) printer.newPage();
        painter.setFont(plain);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, pageWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         header);
        painter.drawText(QRectF(0, 0, pageWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(p + 1));
        double y = headerHeight;
        auto drawRow = [&](int row) {
            double x = 0;
            for (int c : cols) {
                const QRectF cell(x, y, columnWidth(c - 1), rowHeight);
                painter.setPen(lines);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                const QRectF inner = cell.adjusted(3, 0, -3, 0);
                if (row == 0) {
                    painter.setFont(plain);
                    painter.drawText(
                        inner, Qt::AlignCenter,
                        model_->headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString());
                } else {
                    const QModelIndex index = model_->index(row - 1, c - 1);
                    const QVariant fore = index.data(Qt::ForegroundRole);
                    painter.setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
                    const QVariant bold = index.data(Qt::FontRole);
                    painter.setFont(bold.isValid() ? bold.value<QFont>() : plain);
                    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
                    QString text = model_->text(c, row);
                    if (model_->formatOf(c, row).type == CellType::Check)
                        text = isTicked(text) ? QStringLiteral("[X]") : QStringLiteral("[ ]");
                    painter.drawText(inner, align, text);
                }
                x += columnWidth(c - 1);
            }
            y += rowHeight;
        };
        drawRow(0);
        for (int i = p * perPage; i < std::min<int>(rows.size(), (p + 1) * perPage); ++i)
            drawRow(rows[i]);
    }
    painter.end();
    return pages;
}

}  // namespace kx::platform::grid
