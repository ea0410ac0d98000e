#pragma once

#include "platform/grid/cell_format.h"
#include "platform/grid/formula.h"
#include "platform/grid/number_text.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx::platform::grid {

// The cells of a spread grid, kept per row so that thousands of rows stay
// cheap: a row holds only the cells written so far, and a cell shares its
// column's format until it is given one of its own. Grid column c is model
// column c - 1 and grid row r model row r - 1; the headings are the header
// data.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum class Lock : signed char { Column = -1, Unlocked = 0, Locked = 1 };
    struct Cell {
        QString text;  // of every cell but a number cell
        Money number;  // of a number cell, when hasNumber
        bool hasNumber = false;
        Lock lock = Lock::Column;
        bool bold = false;
        bool highlight = false;
        QRgb fore = 0;                             // 0: the grid's text colour
        std::shared_ptr<const CellFormat> format;  // null: the column's
        QString toolTip;
    };
    struct Row {
        std::vector<Cell> cells;  // may be shorter than the column count
        bool hidden = false;
        QString heading;
    };
    struct Column {
        std::shared_ptr<const CellFormat> format = std::make_shared<CellFormat>();
        bool locked = false;
        QString heading;
        std::optional<Formula> formula;
        // A formula cell the user may type: the typed amount is kept by
        // working out the cell the formula is computed from.
        bool typedBack = false;
    };

    explicit GridModel(QObject* parent = nullptr);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A heading written through the view's model, as a window translation
    // writes it: the same heading the grid's row 0 or column 0 text sets.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return static_cast<int>(cols_.size()); }
    void setRows(int count);
    void setCols(int count);

    // Cells by grid address (from 1); nullptr outside the grid or not yet written.
    const Cell* cell(int col, int row) const;
    Cell& cellForWrite(int col, int row);
    const CellFormat& formatOf(int col, int row) const;
    Column& column(int col) { return cols_[col - 1]; }
    const Column& column(int col) const { return cols_[col - 1]; }
    Row& row(int row) { return rows_[row - 1]; }
    const Row& row(int row) const { return rows_[row - 1]; }

    QString text(int col, int row) const;
    QString editText(int col, int row) const;
    QString value(int col, int row) const;
    std::optional<Money> number(int col, int row) const;
    // What value() and number() would give once the text is written.
    QString valueOfText(int col, int row, const QString& text) const;
    std::optional<Money> numberOfText(int col, int row, const QString& text) const;
    bool hasData(int col, int row) const;
    bool isLocked(int col, int row) const;
    // Whether the user may change the cell: not locked under protection, no
    // formula, a kind that takes typing or a tick.
    bool userMayChange(int col, int row) const;

    // Writes a cell as the program does; false, and nothing changed, when a
    // number cell is given a text that is no number of it. The cells whose
    // text changed (the cell and formula cells of its row) go to *changed.
    bool write(int col, int row, const QString& text, std::vector<int>* changedCols,
               bool recomputeRow = true);
    bool accepts(int col, int row, const QString& text) const;
    // Applies a format to cells already holding data, re-reading their texts.
    void reformat(int col, int row);
    // Recomputes the formula cells of a row; their changed columns to *changed.
    // Only the formula cells without data, when emptyOnly: what a stored row
    // lacks is computed, what it holds stays.
    void recompute(int row, std::vector<int>* changedCols, bool emptyOnly = false);
    void recomputeAll();
    // Whether a formula of the row reads the column.
    bool readByFormula(int col) const;
    // The order in which formula columns are computed (those read by others first).
    bool orderFormulas();

    NumberChars numberChars() const { return chars_; }
    void setNumberChars(NumberChars chars) { chars_ = chars; }
    bool protect() const { return protect_; }
    void setProtect(bool on) { protect_ = on; }
    void setLockColors(QColor back, QColor fore) { lockBack_ = back, lockFore_ = fore; }
    void setHighlightColor(QColor color) { highlightColor_ = color; }
    QString cornerText;

    // Data changes are told to the views only while quiet is off.
    bool quiet() const { return quiet_; }
    void setQuiet(bool on) { quiet_ = on; }
    void cellsChanged(int col1, int row1, int col2, int row2);
    void headingsChanged(Qt::Orientation orientation);

    std::vector<Row>& allRows() { return rows_; }
    void rowsMoved(int first, int last);

  private:
    void setCellText(Cell& cell, const CellFormat& format, const QString& text) const;
    QString valueOf(const Cell* cell, const CellFormat& format) const;
    std::optional<Money> numberOf(const Cell& cell, const CellFormat& format) const;
    QString cellText(int col, int row, bool forEditing) const;
    std::optional<Money> formulaInput(int col, int row) const;

    std::vector<Row> rows_;
    std::vector<Column> cols_;
    std::vector<int> formulaOrder_;
    NumberChars chars_;
    bool protect_ = true;
    bool quiet_ = false;
    QColor lockBack_ = QColor(224, 224, 224);
    QColor lockFore_;
    QColor highlightColor_ = QColor(255, 255, 160);
};

// A check cell's text reads as ticked when it is "1", "-1" or "True".
bool isTicked(const QString& text);

}  // namespace kx::platform::grid
