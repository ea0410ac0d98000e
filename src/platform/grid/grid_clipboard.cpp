// Blocks of cells as text: a tab between cells, CR LF between rows, the form
// the clipboard and the windows exchange blocks in.

#include "platform/grid/grid_model.h"
#include "platform/grid/spread_grid.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kx::platform::grid {

namespace {

// The rows of a block text; a line end after the last row makes no row.
QList<QStringList> splitBlock(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (t.endsWith(u'\n')) t.chop(1);
    QList<QStringList> rows;
    if (t.isEmpty() && text.isEmpty()) return rows;
    for (const QString& line : t.split(u'\n')) rows.append(line.split(u'\t'));
    return rows;
}

}  // namespace

QString SpreadGrid::blockText(const Block& block) const {
    const Range r = range(block);
    if (r.empty()) return {};
    QStringList lines;
    for (int row = r.row1; row <= r.row2; ++row) {
        QStringList cells;
        for (int col = r.col1; col <= r.col2; ++col) cells.append(model_->text(col, row));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

void SpreadGrid::setBlockText(const Block& block, const QString& text) {
    const Range r = range(block);
    if (r.empty()) return;
    const QList<QStringList> rows = splitBlock(text);
    for (int i = 0; i < rows.size() && r.row1 + i <= r.row2; ++i)
        for (int j = 0; j < rows[i].size() && r.col1 + j <= r.col2; ++j)
            writeCell(r.col1 + j, r.row1 + i, rows[i][j], false);
}

void SpreadGrid::copy() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    Block block{activeColumn(), activeRow(), activeColumn(), activeRow()};
    if (!selected.isEmpty()) {
        block = {INT_MAX, INT_MAX, 0, 0};
        for (const QModelIndex& index : selected) {
            block.col1 = std::min(block.col1, index.column() + 1);
            block.row1 = std::min(block.row1, index.row() + 1);
            block.col2 = std::max(block.col2, index.column() + 1);
            block.row2 = std::max(block.row2, index.row() + 1);
        }
    }
    if (block.col1 < 1 || block.row1 < 1) return;
    QGuiApplication::clipboard()->setText(blockText(block));
}

void SpreadGrid::paste() {
    const int col = activeColumn(), row = activeRow();
    if (col < 1 || row < 1) return;
    endEditBeforeChange();
    const QList<QStringList> rows = splitBlock(QGuiApplication::clipboard()->text());
    // Cut to the grid; locked and computed cells are skipped, as typing is,
    // and so are the numbers a cell refuses as typed, the first of them told.
    bool told = false;
    for (int i = 0; i < rows.size() && row + i <= rowCount(); ++i)
        for (int j = 0; j < rows[i].size() && col + j <= columnCount(); ++j) {
            if (model_->userMayChange(col + j, row + i) &&
                refusesTypedNumber({col + j, row + i}, rows[i][j], !told)) {
                told = true;
                continue;
            }
            writeCell(col + j, row + i, rows[i][j], true);
        }
}

}  // namespace kx::platform::grid
