#include "platform/grid/grid_model.h"
#include "platform/grid/spread_grid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace kx::platform::grid {

namespace {
// The rows a column is fitted to: enough to see what a column holds,
// few enough that a long list costs nothing to show.
constexpr int kRowsMeasured = 40;

int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}
}  // namespace

void SpreadGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fitColumnsToTexts();
}

void SpreadGrid::scheduleFit() {
    if (fitPending_ || !redraw_) return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        if (isVisible()) fitColumnsToTexts();
    });
}

// The width a column needs for its heading and the texts of its first rows,
// in pixels; 0 for a column that needs nothing.
int SpreadGrid::neededWidth(int col) const {
    int needed = 0;
    const QHeaderView* header = horizontalHeader();
    if (header->isVisible()) {
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
        const QString heading =
            model_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!heading.trimmed().isEmpty())
            needed = widestLine(header->fontMetrics(), heading) + margin;
    }
    // A cell's text is drawn inside the focus frame's margins.
    const int cellMargin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int rows = std::min(rowCount(), topRow() + kRowsMeasured - 1);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain = fontMetrics(), strong(bold);
    for (int row = std::max(1, topRow()); row <= rows; ++row) {
        if (isRowHidden(row - 1)) continue;
        const QModelIndex at = model_->index(row - 1, col - 1);
        const QString text = at.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const bool isBold = at.data(Qt::FontRole).value<QFont>().bold();
        int width = widestLine(isBold ? strong : plain, text) + cellMargin;
        if (cellFormat(col, row).type == CellType::Button) width += 8;
        needed = std::max(needed, width);
    }
    return needed;
}

void SpreadGrid::fitColumnsToTexts() {
    for (int col = 1; col <= columnCount(); ++col) {
        // A hidden column, or one made invisible with the width 0, stays so.
        if (isColumnHidden(col - 1) || columnWidth(col - 1) <= 0) continue;
        const int needed = neededWidth(col);
        if (needed > columnWidth(col - 1)) setColumnWidth(col - 1, needed);
    }
}

}  // namespace kx::platform::grid
