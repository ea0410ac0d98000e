#include "platform/grid/grid_model.h"

#include <QFont>
#include <QLocale>
#include <algorithm>

namespace kx::platform::grid {

namespace {
const GridModel::Cell kEmptyCell;
}

bool isTicked(const QString& text) {
    return text == u"1" || text == u"-1" || text.compare(u"True", Qt::CaseInsensitive) == 0;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!decimal.isEmpty()) chars_.decimal = decimal[0];
    if (!group.isEmpty() && group[0] != chars_.decimal) chars_.thousand = group[0];
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }
int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols();
}

void GridModel::setRows(int count) {
    count = std::max(0, count);
    const int now = rows();
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        rows_.resize(count);
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        rows_.resize(count);
        endRemoveRows();
    }
}

void GridModel::setCols(int count) {
    count = std::max(0, count);
    const int now = cols();
    if (count > now) {
        beginInsertColumns({}, now, count - 1);
        cols_.resize(count);
        endInsertColumns();
    } else if (count < now) {
        beginRemoveColumns({}, count, now - 1);
        cols_.resize(count);
        for (Row& r : rows_)
            if (static_cast<int>(r.cells.size()) > count) r.cells.resize(count);
        endRemoveColumns();
        orderFormulas();
        recomputeAll();
    }
}

const GridModel::Cell* GridModel::cell(int col, int row) const {
    if (col < 1 || row < 1 || col > cols() || row > rows()) return nullptr;
    const Row& r = rows_[row - 1];
    if (col > static_cast<int>(r.cells.size())) return nullptr;
    return &r.cells[col - 1];
}

GridModel::Cell& GridModel::cellForWrite(int col, int row) {
    Row& r = rows_[row - 1];
    if (static_cast<int>(r.cells.size()) < col) r.cells.resize(col);
    return r.cells[col - 1];
}

const CellFormat& GridModel::formatOf(int col, int row) const {
    const Cell* c = cell(col, row);
    if (c && c->format) return *c->format;
    return *cols_[col - 1].format;
}

QString GridModel::cellText(int col, int row, bool forEditing) const {
    const Cell* c = cell(col, row);
    if (!c) return {};
    const CellFormat& format = formatOf(col, row);
    if (format.type != CellType::Number) return c->text;
    if (!c->hasNumber) return {};
    return forEditing ? editNumber(c->number, format, chars_)
                      : formatNumber(c->number, format, chars_);
}

QString GridModel::text(int col, int row) const { return cellText(col, row, false); }
QString GridModel::editText(int col, int row) const { return cellText(col, row, true); }

QString GridModel::value(int col, int row) const {
    const CellFormat& format =
        col >= 1 && col <= cols() && row >= 1 && row <= rows() ? formatOf(col, row) : CellFormat();
    return valueOf(cell(col, row), format);
}

std::optional<Money> GridModel::number(int col, int row) const {
    const Cell* c = cell(col, row);
    if (!c) return std::nullopt;
    return numberOf(*c, formatOf(col, row));
}

QString GridModel::valueOfText(int col, int row, const QString& text) const {
    if (col < 1 || col > cols() || row < 1 || row > rows()) return {};
    const CellFormat& format = formatOf(col, row);
    Cell c;
    setCellText(c, format, text);
    return valueOf(&c, format);
}

std::optional<Money> GridModel::numberOfText(int col, int row, const QString& text) const {
    if (col < 1 || col > cols() || row < 1 || row > rows()) return std::nullopt;
    const CellFormat& format = formatOf(col, row);
    Cell c;
    setCellText(c, format, text);
    return numberOf(c, format);
}

QString GridModel::valueOf(const Cell* c, const CellFormat& format) const {
    if (format.type == CellType::Check)
        return c && isTicked(c->text) ? QStringLiteral("1") : QStringLiteral("0");
    if (!c) return {};
    if (format.type == CellType::Number)
        return c->hasNumber ? plainNumber(c->number, format) : QString();
    return c->text;
}

std::optional<Money> GridModel::numberOf(const Cell& c, const CellFormat& format) const {
    if (format.type == CellType::Number) {
        if (c.hasNumber) return c.number;
        return std::nullopt;
    }
    if (format.type == CellType::Check) return Money::fromUnits(isTicked(c.text) ? 1 : 0);
    return readNumber(c.text, CellFormat{.decimals = 4}, chars_);
}

bool GridModel::hasData(int col, int row) const {
    const Cell* c = cell(col, row);
    return c && (c->hasNumber || !c->text.isEmpty());
}

bool GridModel::isLocked(int col, int row) const {
    const Cell* c = cell(col, row);
    if (c && c->lock != Lock::Column) return c->lock == Lock::Locked;
    return cols_[col - 1].locked;
}

bool GridModel::userMayChange(int col, int row) const {
    if (protect_ && isLocked(col, row)) return false;
    if (cols_[col - 1].formula && !cols_[col - 1].typedBack) return false;
    return formatOf(col, row).type != CellType::Button;
}

void GridModel::setCellText(Cell& cell, const CellFormat& format, const QString& text) const {
    cell.hasNumber = false;
    cell.number = Money();
    switch (format.type) {
        case CellType::Number:
            cell.text.clear();
            if (const std::optional<Money> n = readNumber(text, format, chars_)) {
                cell.number = *n;
                cell.hasNumber = true;
            }
            break;
        case CellType::Check:
            cell.text = text.isEmpty()
                            ? QString()
                            : (isTicked(text) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case CellType::Text:
            cell.text = format.maxLength > 0 ? text.left(format.maxLength) : text;
            break;
        default:
            cell.text = text;
    }
}

bool GridModel::accepts(int col, int row, const QString& text) const {
    if (col < 1 || row < 1 || col > cols() || row > rows()) return false;
    const CellFormat& format = formatOf(col, row);
    if (format.type != CellType::Number || text.trimmed().isEmpty()) return true;
    const std::optional<Money> n = readNumber(text, format, chars_);
    return n && *n >= format.minimum && *n <= format.maximum;
}

bool GridModel::write(int col, int row, const QString& text, std::vector<int>* changedCols,
                      bool recomputeRow) {
    if (!accepts(col, row, text)) return false;
    const CellFormat& format = formatOf(col, row);
    const QString before = this->text(col, row);
    Cell& c = cellForWrite(col, row);
    setCellText(c, format, text);
    if (changedCols && this->text(col, row) != before) changedCols->push_back(col);
    // Only the formulas that read the cell follow it: a row number written
    // anew leaves the row's stored amounts as they are.
    if (recomputeRow && readByFormula(col)) recompute(row, changedCols);
    return true;
}

bool GridModel::readByFormula(int col) const {
    for (int f : formulaOrder_) {
        const std::vector<int>& used = cols_[f - 1].formula->columns();
        if (std::find(used.begin(), used.end(), col) != used.end()) return true;
    }
    return false;
}

void GridModel::reformat(int col, int row) {
    const Cell* c = cell(col, row);
    if (!c || (!c->hasNumber && c->text.isEmpty())) return;
    Cell& w = cellForWrite(col, row);
    const QString old = w.hasNumber ? plainNumber(w.number, CellFormat{.decimals = 4}) : w.text;
    setCellText(w, formatOf(col, row), old);
}

std::optional<Money> GridModel::formulaInput(int col, int row) const {
    if (col < 1 || col > cols()) return std::nullopt;
    return number(col, row);
}

void GridModel::recompute(int row, std::vector<int>* changedCols, bool emptyOnly) {
    for (int col : formulaOrder_) {
        const Cell* existing = cell(col, row);
        if (emptyOnly && existing && (existing->hasNumber || !existing->text.isEmpty())) continue;
        const Formula& f = *cols_[col - 1].formula;
        const std::optional<Money> result = f.evaluate([&](int c) { return formulaInput(c, row); });
        if (!result && !existing) continue;
        const QString before = text(col, row);
        Cell& c = cellForWrite(col, row);
        const CellFormat& format = formatOf(col, row);
        if (!result) {
            c.hasNumber = false;
            c.text.clear();
        } else if (format.type == CellType::Number) {
            c.number = result->rounded(format.decimals, Rounding::HalfEven);
            c.hasNumber = true;
        } else {
            QString t = result->toText(4);
            while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) {
                const bool point = t.endsWith(u'.');
                t.chop(1);
                if (point) break;
            }
            c.text = t.replace(u'.', chars_.decimal);
        }
        if (changedCols && text(col, row) != before) changedCols->push_back(col);
    }
}

void GridModel::recomputeAll() {
    if (formulaOrder_.empty()) return;
    for (int r = 1; r <= rows(); ++r) recompute(r, nullptr);
}

bool GridModel::orderFormulas() {
    // Columns whose formulas read other formula columns come after them; a
    // ring of formulas has no order.
    std::vector<int> order;
    std::vector<int> state(cols() + 1, 0);  // 0 new, 1 visiting, 2 done
    std::function<bool(int)> visit = [&](int col) {
        if (state[col] == 2) return true;
        if (state[col] == 1) return false;
        state[col] = 1;
        for (int used : cols_[col - 1].formula->columns()) {
            if (used == col) return false;
            const bool formulaColumn = used >= 1 && used <= cols() && cols_[used - 1].formula;
            if (formulaColumn && !visit(used)) return false;
        }
        state[col] = 2;
        order.push_back(col);
        return true;
    };
    for (int c = 1; c <= cols(); ++c)
        if (cols_[c - 1].formula && !visit(c)) return false;
    formulaOrder_ = std::move(order);
    return true;
}

namespace {

bool isGroupSpace(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// Whether a text cell holds an amount as the program writes one: a sign,
// digits (grouped or not) and two decimals after the grid's decimal
// character. Dates, codes and numbers of other kinds do not qualify.
bool isAmountText(const QString& text, NumberChars chars, bool* grouped) {
    const QString t = text.trimmed();
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    int digits = 0;
    *grouped = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (digits > 0 && (c == chars.thousand || isGroupSpace(c)) && c != chars.decimal) {
            *grouped = true;
        } else {
            break;
        }
    }
    return digits > 0 && i == t.size() - 3 && t[i] == chars.decimal && t[i + 1].isDigit() &&
           t[i + 2].isDigit();
}

// The amount's whole part in groups of three with the grid's thousand character.
QString groupedAmount(const QString& text, NumberChars chars) {
    const QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    const QString whole = t.mid(negative ? 1 : 0, t.size() - 3 - (negative ? 1 : 0));
    QString out = negative ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += chars.thousand;
        out += whole[i];
    }
    return out + t.right(3);
}

}  // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int col = index.column() + 1, row = index.row() + 1;
    if (!index.isValid() || col > cols() || row > rows()) return {};
    const Cell* c = cell(col, row);
    const CellFormat& format = formatOf(col, row);
    switch (role) {
        case Qt::DisplayRole: {
            if (format.type == CellType::Check) return {};
            // Amounts are shown in thousands with the user's separators; the
            // cell's text, which the program reads, stays as written.
            if (format.type == CellType::Number && format.decimals == 2 && !format.grouping && c &&
                c->hasNumber) {
                CellFormat grouping = format;
                grouping.grouping = true;
                return formatNumber(c->number, grouping, chars_);
            }
            const QString shown = text(col, row);
            bool grouped = false;
            if (format.type == CellType::Text && shown.size() > 6 &&
                isAmountText(shown, chars_, &grouped) && !grouped)
                return groupedAmount(shown, chars_);
            return shown;
        }
        case Qt::EditRole:
            return editText(col, row);
        case Qt::TextAlignmentRole:
            if (format.type == CellType::Number || format.alignRight)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            // An amount kept as text lines up with the amounts above it.
            if (bool grouped = false;
                format.type == CellType::Text && c && isAmountText(c->text, chars_, &grouped))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (format.type == CellType::Check || format.type == CellType::Button)
                return QVariant::fromValue(Qt::AlignCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (c && c->highlight) return highlightColor_;
            if (protect_ && isLocked(col, row)) return lockBack_;
            return {};
        case Qt::ForegroundRole:
            if (c && c->fore) return QColor::fromRgb(c->fore);
            if (protect_ && isLocked(col, row) && lockFore_.isValid()) return lockFore_;
            return {};
        case Qt::FontRole:
            if (c && c->bold) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::ToolTipRole:
            if (c && !c->toolTip.isEmpty()) return c->toolTip;
            return {};
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= cols()) return {};
        const QString& heading = cols_[section].heading;
        return heading.isEmpty() ? columnLetters(section + 1) : heading;
    }
    if (section < 0 || section >= rows()) return {};
    const QString& heading = rows_[section].heading;
    return heading.isEmpty() ? QString::number(section + 1) : heading;
}

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                              int role) {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    const int count = orientation == Qt::Horizontal ? cols() : rows();
    if (section < 0 || section >= count) return false;
    if (orientation == Qt::Horizontal)
        cols_[section].heading = value.toString();
    else
        rows_[section].heading = value.toString();
    if (!quiet_) emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1, row = index.row() + 1;
    if (col <= cols() && row <= rows() && userMayChange(col, row)) {
        const CellType type = formatOf(col, row).type;
        if (type != CellType::Check) f |= Qt::ItemIsEditable;
    }
    return f;
}

void GridModel::cellsChanged(int col1, int row1, int col2, int row2) {
    if (quiet_ || rows() == 0 || cols() == 0) return;
    emit dataChanged(index(std::clamp(row1, 1, rows()) - 1, std::clamp(col1, 1, cols()) - 1),
                     index(std::clamp(row2, 1, rows()) - 1, std::clamp(col2, 1, cols()) - 1));
}

void GridModel::headingsChanged(Qt::Orientation orientation) {
    if (quiet_) return;
    const int last = orientation == Qt::Horizontal ? cols() : rows();
    if (last > 0) emit headerDataChanged(orientation, 0, last - 1);
}

void GridModel::rowsMoved(int first, int last) {
    cellsChanged(1, first, cols(), last);
    headingsChanged(Qt::Vertical);
}

}  // namespace kx::platform::grid
