#include "platform/grid/spread_grid.h"

#include "platform/error.h"
#include "platform/grid/cell_delegates.h"
#include "platform/grid/grid_model.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLocale>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace kx::platform::grid {

namespace {
// A new column is as wide as the grid's designed columns: 8.43 characters.
constexpr double kDefaultWidthChars = 8.43;
}  // namespace

SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    delegates_ = new CellDelegates(this);
    setItemDelegate(delegates_);
    // Editing starts only as the grid decides: typing, F2, a double click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(
        static_cast<int>(std::lround(kDefaultWidthChars * unit())));
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        // Only the user's dragging counts, not the program's own widths.
        if (QApplication::mouseButtons() != Qt::NoButton && events_.columnWidthChanged)
            events_.columnWidthChanged(logical + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (events_.click) events_.click({logical + 1, 0, mapFromGlobal(QCursor::pos())});
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (events_.click) events_.click({0, logical + 1, mapFromGlobal(QCursor::pos())});
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const int now = topRow();
        if (now == topRow_) return;
        const int old = topRow_;
        topRow_ = now;
        if (events_.topRowChanged) events_.topRowChanged(old, now);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (events_.selectionChanged) events_.selectionChanged();
    });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
    // Texts written, headings set, rows added: the columns are fitted once
    // the program is done writing.
    connect(model_, &QAbstractItemModel::dataChanged, this, &SpreadGrid::scheduleFit);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &SpreadGrid::scheduleFit);
    connect(model_, &QAbstractItemModel::modelReset, this, &SpreadGrid::scheduleFit);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &SpreadGrid::scheduleFit);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &SpreadGrid::scheduleFit);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &SpreadGrid::scheduleFit);
}

// The focus moves as the widget goes; by then it is a grid no more.
SpreadGrid::~SpreadGrid() { disconnect(focusWatch_); }

double SpreadGrid::unit() const {
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

// ---- addressing -----------------------------------------------------------------

SpreadGrid::Range SpreadGrid::range(int col, int row) const {
    Range r{col, row, col, row};
    if (col == -1) r.col1 = 1, r.col2 = columnCount();
    if (row == -1) r.row1 = 1, r.row2 = rowCount();
    r.col1 = std::max(r.col1, 1);
    r.row1 = std::max(r.row1, 1);
    r.col2 = std::min(r.col2, columnCount());
    r.row2 = std::min(r.row2, rowCount());
    return r;
}

SpreadGrid::Range SpreadGrid::range(const Block& block) const {
    Range a = range(block.col1, block.row1), b = range(block.col2, block.row2);
    Range r{std::min(a.col1, b.col1), std::min(a.row1, b.row1), std::max(a.col2, b.col2),
            std::max(a.row2, b.row2)};
    return r;
}

int SpreadGrid::rowCount() const { return model_->rows(); }
int SpreadGrid::columnCount() const { return model_->cols(); }

void SpreadGrid::setRowCount(int rows) {
    endEditBeforeChange();
    model_->setRows(rows);
}

void SpreadGrid::setColumnCount(int cols) {
    endEditBeforeChange();
    model_->setCols(cols);
    hiddenWidths_.erase(hiddenWidths_.upper_bound(cols), hiddenWidths_.end());
}

int SpreadGrid::lastDataRow() const {
    for (int r = rowCount(); r >= 1; --r)
        for (int c = 1; c <= columnCount(); ++c)
            if (model_->hasData(c, r)) return r;
    return 0;
}

int SpreadGrid::lastDataColumn() const {
    int last = 0;
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = columnCount(); c > last; --c)
            if (model_->hasData(c, r)) {
                last = c;
                break;
            }
    return last;
}

// ---- texts ----------------------------------------------------------------------

QString SpreadGrid::text(int col, int row) const {
    if (row == 0 && col >= 1 && col <= columnCount()) return model_->column(col).heading;
    if (col == 0 && row >= 1 && row <= rowCount()) return model_->row(row).heading;
    if (col == 0 && row == 0) return model_->cornerText;
    // The cell being edited reads as what the user sees in it: the editor's text.
    if (const std::optional<QString> editing = editorTextOf(col, row)) return *editing;
    return model_->text(col, row);
}

std::optional<QString> SpreadGrid::editorTextOf(int col, int row) const {
    if (!editor_ || editCell_.col != col || editCell_.row != row) return std::nullopt;
    // A number with a refused key is not the cell's: it reads as stored.
    if (editHoldsRefusedKey()) return std::nullopt;
    return delegates_->forEditor(editor_).editorText(editor_);
}

bool SpreadGrid::setText(int col, int row, const QString& text) {
    if (row == 0 && col >= 1 && col <= columnCount()) {
        model_->column(col).heading = text;
        model_->headingsChanged(Qt::Horizontal);
        return true;
    }
    if (col == 0 && row >= 1 && row <= rowCount()) {
        model_->row(row).heading = text;
        model_->headingsChanged(Qt::Vertical);
        return true;
    }
    if (col == 0 && row == 0) {
        model_->cornerText = text;
        return true;
    }
    return writeCell(col, row, text, false);
}

bool SpreadGrid::enterText(int col, int row, const QString& text) {
    return enterTexts(row, {{col, text}});
}

bool SpreadGrid::mayEnter(int col, int row) const {
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount()) return false;
    return model_->userMayChange(col, row);
}

bool SpreadGrid::enterTexts(int row, const QList<CellText>& cells) {
    if (cells.isEmpty()) return false;
    for (const CellText& c : cells)
        if (!mayEnter(c.col, row)) return false;
    bool all = true;
    for (const CellText& c : cells) all = writeCell(c.col, row, c.text, true) && all;
    return all;
}

void SpreadGrid::setStoredRow(int row, const QStringList& texts) {
    if (row < 1 || row > rowCount()) return;
    std::vector<int> changed;
    const int last = std::min(int(texts.size()), columnCount());
    for (int col = 1; col <= last; ++col) {
        const std::size_t before = changed.size();
        if (!model_->write(col, row, texts[col - 1], &changed, false)) continue;
        if (changed.size() == before) changed.push_back(col);  // told though unchanged
    }
    model_->recompute(row, &changed, true);
    if (changed.empty()) return;
    changed_ = true;
    const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
    model_->cellsChanged(*lo, row, *hi, row);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    fireChanged(row, changed);
}

bool SpreadGrid::writeCell(int col, int row, const QString& text, bool byUser) {
    std::vector<int> changed;
    if (!storeCell(col, row, text, byUser, &changed)) return false;
    fireChanged(row, changed);
    return true;
}

bool SpreadGrid::storeCell(int col, int row, const QString& text, bool byUser,
                           std::vector<int>* toTell) {
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount()) return false;
    if (byUser && !model_->userMayChange(col, row)) return false;
    if (byUser && model_->column(col).formula) return storeTypedBack(col, row, text, toTell);
    std::vector<int>& changed = *toTell;
    if (!model_->write(col, row, text, &changed)) return false;
    if (!changed.empty()) {
        changed_ = true;
        const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
        model_->cellsChanged(*lo, row, *hi, row);
    }
    // The written cell is told first, also when its text stayed the same;
    // then the formula cells that followed it.
    if (changed.empty() || changed.front() != col) changed.insert(changed.begin(), col);
    return true;
}

void SpreadGrid::setFormulaTypedBack(int col, bool on) {
    if (col >= 1 && col <= columnCount()) model_->column(col).typedBack = on;
}

bool SpreadGrid::storeTypedBack(int col, int row, const QString& text, std::vector<int>* toTell) {
    const std::optional<Money> wanted = model_->numberOfText(col, row, text);
    const Formula& formula = *model_->column(col).formula;
    const std::vector<int> named = namedColumns(formula.text());
    if (!wanted || named.empty()) return false;
    const int source = named.front();
    if (source < 1 || source > columnCount() || source == col || model_->column(source).formula ||
        !model_->userMayChange(source, row))
        return false;
    // The formulas are linear in their amounts: two trial values of the
    // source give the one that makes the formula the typed amount.
    const QString before = model_->text(source, row);
    constexpr std::int64_t kProbe = 1000000;
    const auto trial = [&](std::int64_t units) {
        std::vector<int> ignored;
        model_->write(source, row, QString::number(units), &ignored);
        return model_->number(col, row).value_or(Money());
    };
    const Money atZero = trial(0);
    const Money atProbe = trial(kProbe);
    if (atProbe == atZero) {
        std::vector<int> ignored;
        model_->write(source, row, before, &ignored);
        return false;
    }
    const int decimals = model_->formatOf(source, row).decimals;
    const Money value = ((*wanted - atZero) * kProbe)
                            .dividedBy(atProbe - atZero, Rounding::HalfEven)
                            .rounded(decimals, Rounding::HalfEven);
    std::vector<int>& changed = *toTell;
    QString written = value.toText(decimals);
    written.replace(u'.', model_->numberChars().decimal);
    model_->write(source, row, written, &changed);
    changed_ = true;
    if (std::find(changed.begin(), changed.end(), source) == changed.end())
        changed.insert(changed.begin(), source);
    if (std::find(changed.begin(), changed.end(), col) == changed.end()) changed.push_back(col);
    const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
    model_->cellsChanged(*lo, row, *hi, row);
    return true;
}

void SpreadGrid::fireChanged(int row, const std::vector<int>& cols) {
    if (!events_.cellChanged) return;
    for (int col : cols) events_.cellChanged(col, row);
}

QString SpreadGrid::value(int col, int row) const {
    if (const std::optional<QString> editing = editorTextOf(col, row))
        return model_->valueOfText(col, row, *editing);
    return model_->value(col, row);
}

std::optional<Money> SpreadGrid::number(int col, int row) const {
    if (const std::optional<QString> editing = editorTextOf(col, row))
        return model_->numberOfText(col, row, *editing);
    return model_->number(col, row);
}

void SpreadGrid::clearBlock(const Block& block) {
    const Range r = range(block);
    if (r.empty()) return;
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            if (model_->hasData(col, row)) writeCell(col, row, QString(), false);
}

// ---- cell types -------------------------------------------------------------------

void SpreadGrid::applyFormat(int col, int row, const CellFormat& format) {
    endEditBeforeChange();
    const Range r = range(col, row);
    // A whole column takes its format also while the grid has no rows.
    if (r.col1 > r.col2 || (row != -1 && r.row1 > r.row2)) return;
    auto shared = std::make_shared<const CellFormat>(format);
    if (row == -1) {
        for (int c = r.col1; c <= r.col2; ++c) model_->column(c).format = shared;
        for (int rr = 1; rr <= rowCount(); ++rr)
            for (int c = r.col1; c <= r.col2; ++c)
                if (model_->cell(c, rr)) {
                    model_->cellForWrite(c, rr).format.reset();
                    model_->reformat(c, rr);
                }
    } else {
        for (int rr = r.row1; rr <= r.row2; ++rr)
            for (int c = r.col1; c <= r.col2; ++c) {
                model_->cellForWrite(c, rr).format = shared;
                model_->reformat(c, rr);
            }
    }
    model_->recomputeAll();
    model_->cellsChanged(r.col1, r.row1, r.col2, r.row2);
}

void SpreadGrid::setTextCell(int col, int row, int maxLength, CharSet charSet, bool alignRight) {
    applyFormat(
        col, row,
        CellFormat{
            .maxLength = std::max(0, maxLength), .charSet = charSet, .alignRight = alignRight});
}

void SpreadGrid::setNumberCell(int col, int row, int decimals, Money minimum, Money maximum,
                               bool grouping) {
    CellFormat f{.type = CellType::Number};
    f.decimals = std::clamp(decimals, 0, 6);
    f.minimum = std::min(minimum, maximum);
    f.maximum = std::max(minimum, maximum);
    f.grouping = grouping;
    applyFormat(col, row, f);
}

void SpreadGrid::setDigitsCell(int col, int row) {
    applyFormat(col, row, CellFormat{.type = CellType::Digits});
}

void SpreadGrid::setCheckCell(int col, int row) {
    applyFormat(col, row, CellFormat{.type = CellType::Check});
}

void SpreadGrid::setComboCell(int col, int row, const QString& items, bool typing) {
    CellFormat f{.type = CellType::Combo};
    f.items = items.split(u'\t');
    if (items.isEmpty()) f.items.clear();
    f.typing = typing;
    applyFormat(col, row, f);
}

void SpreadGrid::setButtonCell(int col, int row) {
    applyFormat(col, row, CellFormat{.type = CellType::Button});
}

CellFormat SpreadGrid::cellFormat(int col, int row) const {
    if (col < 1 || col > columnCount()) return {};
    if (row < 1 || row > rowCount()) return *model_->column(col).format;
    return model_->formatOf(col, row);
}

bool SpreadGrid::setFormula(int col, const QString& formula, QString* why) {
    if (col < 1 || col > columnCount()) {
        if (why)
            *why = englishTexts() ? QStringLiteral("No such column")
                                  : QStringLiteral("Saraketta ei ole");
        return false;
    }
    GridModel::Column& column = model_->column(col);
    std::optional<Formula> before = column.formula;
    if (formula.trimmed().isEmpty()) {
        column.formula.reset();
    } else {
        std::optional<Formula> parsed = Formula::parse(formula, why);
        if (!parsed) return false;
        column.formula = std::move(parsed);
    }
    if (!model_->orderFormulas()) {
        column.formula = std::move(before);
        model_->orderFormulas();
        if (why)
            *why = englishTexts() ? QStringLiteral("The formula reads its own result")
                                  : QStringLiteral("Kaava lukee oman tuloksensa");
        return false;
    }
    model_->recomputeAll();
    model_->cellsChanged(col, 1, col, rowCount());
    return true;
}

QString SpreadGrid::formula(int col) const {
    if (col < 1 || col > columnCount() || !model_->column(col).formula) return {};
    return model_->column(col).formula->text();
}

// ---- active cell, scrolling -----------------------------------------------------------

int SpreadGrid::activeColumn() const {
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}
int SpreadGrid::activeRow() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void SpreadGrid::setActiveCell(int col, int row) {
    const QModelIndex target = model_->index(row - 1, col - 1);
    if (!target.isValid()) return;
    endEditBeforeChange();
    selectionModel()->setCurrentIndex(target, rowSelection_ == RowSelection::Marks
                                                  ? QItemSelectionModel::NoUpdate
                                                  : QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

int SpreadGrid::topRow() const {
    const int logical = verticalHeader()->logicalIndexAt(0);
    return logical < 0 ? 1 : logical + 1;
}

void SpreadGrid::setTopRow(int row) {
    const QModelIndex target = model_->index(row - 1, std::max(0, currentIndex().column()));
    if (target.isValid()) scrollTo(target, QAbstractItemView::PositionAtTop);
}

void SpreadGrid::showCell(int col, int row) {
    const QModelIndex target = model_->index(row - 1, col - 1);
    if (target.isValid()) scrollTo(target, QAbstractItemView::EnsureVisible);
}

// ---- widths and hidden flags ---------------------------------------------------------

double SpreadGrid::columnWidthChars(int col) const {
    if (col == 0) return verticalHeader()->isVisible() ? verticalHeader()->width() / unit() : 0;
    if (col < 1 || col > columnCount()) return 0;
    if (isColumnHidden(col - 1)) {
        const auto kept = hiddenWidths_.find(col);
        return kept == hiddenWidths_.end() ? 0 : kept->second / unit();
    }
    return columnWidth(col - 1) / unit();
}

void SpreadGrid::setColumnWidthChars(int col, double chars) {
    const int pixels = static_cast<int>(std::lround(std::max(0.0, chars) * unit()));
    if (col == 0) {
        verticalHeader()->setVisible(pixels > 0);
        verticalHeader()->setFixedWidth(pixels);
        return;
    }
    const Range r = range(col, 1);
    for (int c = r.col1; c <= r.col2; ++c) {
        // The header keeps a hidden column's width for when it shows again.
        if (isColumnHidden(c - 1)) hiddenWidths_[c] = pixels;
        setColumnWidth(c - 1, pixels);
    }
}

bool SpreadGrid::isColumnVisible(int col) const {
    return col >= 1 && col <= columnCount() && !isColumnHidden(col - 1);
}

void SpreadGrid::setColumnVisible(int col, bool visible) {
    const Range r = range(col, 1);
    for (int c = r.col1; c <= r.col2; ++c) {
        if (visible == !isColumnHidden(c - 1)) continue;
        if (visible)
            hiddenWidths_.erase(c);
        else
            hiddenWidths_[c] = columnWidth(c - 1);
        setColumnHidden(c - 1, !visible);
    }
}

bool SpreadGrid::isRowVisible(int row) const {
    return row >= 1 && row <= rowCount() && !model_->row(row).hidden;
}

void SpreadGrid::setRowVisible(int row, bool visible) {
    const Range r = range(1, row);
    for (int rr = r.row1; rr <= r.row2; ++rr) {
        model_->row(rr).hidden = !visible;
        setRowHidden(rr - 1, !visible);
    }
}

void SpreadGrid::setColumnHeadingsVisible(bool visible) { horizontalHeader()->setVisible(visible); }
void SpreadGrid::setRowHeadingsVisible(bool visible) { verticalHeader()->setVisible(visible); }

// ---- redraw -----------------------------------------------------------------------------

void SpreadGrid::setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    model_->setQuiet(!on);
    viewport()->setUpdatesEnabled(on);
    if (on) {
        model_->cellsChanged(1, 1, columnCount(), rowCount());
        model_->headingsChanged(Qt::Horizontal);
        model_->headingsChanged(Qt::Vertical);
        viewport()->update();
    }
}

// ---- locks ------------------------------------------------------------------------------

void SpreadGrid::setLocked(int col, int row, bool locked) {
    const Range r = range(col, row);
    if (r.col1 > r.col2 || (row != -1 && r.row1 > r.row2)) return;
    const GridModel::Lock lock = locked ? GridModel::Lock::Locked : GridModel::Lock::Unlocked;
    if (row == -1) {
        for (int c = r.col1; c <= r.col2; ++c) model_->column(c).locked = locked;
        for (int rr = 1; rr <= rowCount(); ++rr)
            for (int c = r.col1; c <= r.col2; ++c)
                if (model_->cell(c, rr)) model_->cellForWrite(c, rr).lock = GridModel::Lock::Column;
    } else {
        for (int rr = r.row1; rr <= r.row2; ++rr)
            for (int c = r.col1; c <= r.col2; ++c) model_->cellForWrite(c, rr).lock = lock;
    }
    model_->cellsChanged(r.col1, r.row1, r.col2, r.row2);
}

void SpreadGrid::setBlockLocked(const Block& block, bool locked) {
    if (block.row1 == -1 || block.row2 == -1) {
        const Range r = range(block);
        for (int c = r.col1; c <= r.col2; ++c) setLocked(c, -1, locked);
        return;
    }
    const Range r = range(block);
    for (int rr = r.row1; rr <= r.row2; ++rr)
        for (int c = r.col1; c <= r.col2; ++c) setLocked(c, rr, locked);
}

bool SpreadGrid::isLocked(int col, int row) const {
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount()) return false;
    return model_->isLocked(col, row);
}

void SpreadGrid::setProtect(bool on) {
    model_->setProtect(on);
    model_->cellsChanged(1, 1, columnCount(), rowCount());
}

bool SpreadGrid::protect() const { return model_->protect(); }

void SpreadGrid::setLockColors(const QColor& back, const QColor& fore) {
    model_->setLockColors(back, fore);
    model_->cellsChanged(1, 1, columnCount(), rowCount());
}

// ---- rows -------------------------------------------------------------------------------

void SpreadGrid::insertRow(int row) {
    if (row < 1 || row > rowCount()) return;
    endEditBeforeChange();
    bool lastHasData = false;
    for (int c = 1; c <= columnCount() && !lastHasData; ++c)
        lastHasData = model_->hasData(c, rowCount());
    if (lastHasData) model_->setRows(rowCount() + 1);
    auto& rows = model_->allRows();
    std::rotate(rows.begin() + (row - 1), rows.end() - 1, rows.end());
    rows[row - 1] = GridModel::Row();
    for (int r = row; r <= rowCount(); ++r) setRowHidden(r - 1, model_->row(r).hidden);
    changed_ = true;
    model_->rowsMoved(row, rowCount());
}

void SpreadGrid::deleteRow(int row) {
    if (row < 1 || row > rowCount()) return;
    if (isEditing()) finishEdit(false);
    auto& rows = model_->allRows();
    rows.erase(rows.begin() + (row - 1));
    rows.emplace_back();
    for (int r = row; r <= rowCount(); ++r) setRowHidden(r - 1, model_->row(r).hidden);
    changed_ = true;
    model_->rowsMoved(row, rowCount());
}

void SpreadGrid::sortBlock(const Block& block, int key1, int key2) {
    sortBlock(block, {SortKey{key1}, SortKey{key2}});
}

void SpreadGrid::sortBlock(const Block& block, const QList<SortKey>& keys) {
    const Range r = range(block);
    if (r.empty()) return;
    endEditBeforeChange();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto rowHasData = [&](int row) {
        for (int c = r.col1; c <= r.col2; ++c)
            if (model_->hasData(c, row)) return true;
        return false;
    };
    // -1 a before b, 1 after, 0 alike; empty keys go last.
    auto compareKey = [&](int key, int a, int b) {
        if (key < 1 || key > columnCount()) return 0;
        const bool ea = !model_->hasData(key, a), eb = !model_->hasData(key, b);
        if (ea || eb) return ea == eb ? 0 : (ea ? 1 : -1);
        if (model_->formatOf(key, a).type == CellType::Number &&
            model_->formatOf(key, b).type == CellType::Number) {
            const Money na = *model_->number(key, a), nb = *model_->number(key, b);
            return na < nb ? -1 : (nb < na ? 1 : 0);
        }
        const int order = collator.compare(model_->text(key, a), model_->text(key, b));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    std::vector<int> order(r.row2 - r.row1 + 1);
    std::iota(order.begin(), order.end(), r.row1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool da = rowHasData(a), db = rowHasData(b);
        if (da != db) return da;
        if (!da) return false;
        for (const SortKey& key : keys)
            if (const int k = compareKey(key.col, a, b)) return key.descending ? k > 0 : k < 0;
        return false;
    });
    // Only the block's columns move; the cells keep their looks and locks.
    std::vector<std::vector<GridModel::Cell>> moved;
    moved.reserve(order.size());
    for (int from : order) {
        std::vector<GridModel::Cell> cells;
        for (int c = r.col1; c <= r.col2; ++c) {
            const GridModel::Cell* cell = model_->cell(c, from);
            cells.push_back(cell ? *cell : GridModel::Cell());
        }
        moved.push_back(std::move(cells));
    }
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        for (int c = r.col1; c <= r.col2; ++c)
            model_->cellForWrite(c, r.row1 + i) = moved[i][c - r.col1];
    for (int row = r.row1; row <= r.row2; ++row) model_->recompute(row, nullptr);
    changed_ = true;
    model_->cellsChanged(1, r.row1, columnCount(), r.row2);
}

// ---- selection and looks ------------------------------------------------------------------

void SpreadGrid::setRowSelection(RowSelection mode) {
    rowSelection_ = mode;
    switch (mode) {
        case RowSelection::None:
            setSelectionBehavior(QAbstractItemView::SelectItems);
            setSelectionMode(QAbstractItemView::ContiguousSelection);
            break;
        case RowSelection::Single:
            setSelectionBehavior(QAbstractItemView::SelectRows);
            setSelectionMode(QAbstractItemView::SingleSelection);
            break;
        case RowSelection::Multiple:
            setSelectionBehavior(QAbstractItemView::SelectRows);
            setSelectionMode(QAbstractItemView::ExtendedSelection);
            break;
        case RowSelection::Marks:
            setSelectionBehavior(QAbstractItemView::SelectRows);
            setSelectionMode(QAbstractItemView::MultiSelection);
            break;
    }
}

void SpreadGrid::setRowSelected(int row, bool on) {
    if (row == -1)
        selectRows(1, rowCount(), on);
    else
        selectRows(row, row, on);
}

void SpreadGrid::selectRow(int row) {
    if (row < 0 || row >= rowCount() || columnCount() < 1) return;
    const auto keep = selectionMode() == QAbstractItemView::MultiSelection
                          ? QItemSelectionModel::Select
                          : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(model_->index(row, 0), keep | QItemSelectionModel::Rows);
}

void SpreadGrid::selectRows(int from, int to, bool on) {
    const int first = std::max(1, std::min(from, to)),
              last = std::min(rowCount(), std::max(from, to));
    if (first > last || columnCount() < 1) return;
    selectionModel()->select(
        QItemSelection(model_->index(first - 1, 0), model_->index(last - 1, columnCount() - 1)),
        (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
}

QItemSelectionModel::SelectionFlags SpreadGrid::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    if (rowSelection_ == RowSelection::Marks) return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

QList<int> SpreadGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row() + 1)) rows.append(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SpreadGrid::setForeColor(int col, int row, const QColor& color) {
    const Range r = range(col, row);
    for (int rr = r.row1; rr <= r.row2; ++rr)
        for (int c = r.col1; c <= r.col2; ++c)
            model_->cellForWrite(c, rr).fore = color.isValid() ? color.rgb() : 0;
    if (!r.empty()) model_->cellsChanged(r.col1, r.row1, r.col2, r.row2);
}

void SpreadGrid::setBold(int col, int row, bool bold) {
    const Range r = range(col, row);
    for (int rr = r.row1; rr <= r.row2; ++rr)
        for (int c = r.col1; c <= r.col2; ++c) model_->cellForWrite(c, rr).bold = bold;
    if (!r.empty()) model_->cellsChanged(r.col1, r.row1, r.col2, r.row2);
}

void SpreadGrid::setHighlighted(int col, int row, bool on) {
    const Range r = range(col, row);
    for (int rr = r.row1; rr <= r.row2; ++rr)
        for (int c = r.col1; c <= r.col2; ++c) model_->cellForWrite(c, rr).highlight = on;
    if (!r.empty()) model_->cellsChanged(r.col1, r.row1, r.col2, r.row2);
}

void SpreadGrid::setHighlightColor(const QColor& color) {
    model_->setHighlightColor(color);
    model_->cellsChanged(1, 1, columnCount(), rowCount());
}

bool SpreadGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && events_.toolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = indexAt(help->pos());
        const QString tip =
            at.isValid() ? events_.toolTip(at.column() + 1, at.row() + 1) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(at));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void SpreadGrid::setCellToolTip(int col, int row, const QString& text) {
    const Range r = range(col, row);
    for (int rr = r.row1; rr <= r.row2; ++rr)
        for (int c = r.col1; c <= r.col2; ++c) model_->cellForWrite(c, rr).toolTip = text;
}

QRect SpreadGrid::cellRect(int col, int row) const {
    if (row == 0 && col >= 1 && col <= columnCount()) {
        const QHeaderView* h = horizontalHeader();
        return QRect(h->sectionViewportPosition(col - 1), 0, h->sectionSize(col - 1), h->height())
            .translated(h->pos());
    }
    const QModelIndex index = model_->index(row - 1, col - 1);
    if (!index.isValid()) return {};
    return visualRect(index).translated(viewport()->pos());
}

CellAddress SpreadGrid::cellAt(const QPoint& pos) const {
    if (viewport()->geometry().contains(pos)) {
        const QModelIndex index = indexAt(pos - viewport()->pos());
        if (index.isValid()) return {index.column() + 1, index.row() + 1};
        return {};
    }
    const QHeaderView* h = horizontalHeader();
    if (h->isVisible() && h->geometry().contains(pos)) {
        const int logical = h->logicalIndexAt(pos.x() - h->x());
        return logical < 0 ? CellAddress{} : CellAddress{logical + 1, 0};
    }
    const QHeaderView* v = verticalHeader();
    if (v->isVisible() && v->geometry().contains(pos)) {
        const int logical = v->logicalIndexAt(pos.y() - v->y());
        return logical < 0 ? CellAddress{} : CellAddress{0, logical + 1};
    }
    return {};
}

// ---- number characters, records ------------------------------------------------------------

void SpreadGrid::setNumberCharacters(QChar decimalChar, QChar thousandChar) {
    model_->setNumberChars({decimalChar, thousandChar});
    model_->cellsChanged(1, 1, columnCount(), rowCount());
}

void SpreadGrid::setRecordset(const db::Recordset& recordset) {
    recordset_ = db::Recordset();
    const QStringList fields = recordset.fieldNames();
    const bool wasOn = redraw_;
    setRedraw(false);
    setRowCount(0);
    setColumnCount(static_cast<int>(fields.size()));
    for (int c = 1; c <= columnCount(); ++c) setText(c, 0, fields[c - 1]);
    db::Recordset rs = recordset;
    const QLocale locale;
    const NumberChars chars = model_->numberChars();
    if (!rs.bof() || !rs.eof()) {
        const qint64 at = rs.absolutePosition();
        rs.moveFirst();
        for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
            setRowCount(row);
            for (int c = 1; c <= columnCount(); ++c) {
                const Value v = rs.value(c - 1);
                QString text;
                if (v.kind() == Value::Kind::Money)
                    text = formatNumber(v.toMoney(), CellFormat{}, chars);
                else if (v.kind() == Value::Kind::Date)
                    text = v.toDateTime().time() == QTime(0, 0)
                               ? locale.toString(v.toDate(), QLocale::ShortFormat)
                               : locale.toString(v.toDateTime(), QLocale::ShortFormat);
                else
                    text = v.toText();
                model_->write(c, row, text, nullptr);
            }
        }
        if (at >= 0) rs.setAbsolutePosition(at);
        setActiveCell(1, static_cast<int>(std::max<qint64>(at, 0)) + 1);
    }
    setRedraw(wasOn);
    recordset_ = rs;
}

}  // namespace kx::platform::grid
