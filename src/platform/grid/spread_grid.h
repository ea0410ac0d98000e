#pragma once

#include "platform/db/recordset.h"
#include "platform/grid/cell_format.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_events.h"
#include "platform/money.h"

#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTableView>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPrinter;

namespace kx::platform::grid {

class GridModel;
class CellDelegates;

// The spreadsheet grid of the program's windows. Columns and rows count
// from 1; row 0 is the column headings and column 0 the row headings (both
// can be hidden); -1 for a column or row addresses all of them. Grid column
// c is column c - 1 of the view underneath, so QTableView's own functions
// keep their 0-based numbers. Widths are in characters: the width of "0" in
// the grid's font, the unit window placement keeps them in.
class SpreadGrid : public QTableView, public CellTexts, public NumberCharacters {
    Q_OBJECT
  public:
    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    // ---- size --------------------------------------------------------------
    int rowCount() const override;
    int columnCount() const;
    // 0 rows empties the grid; new rows and columns are empty.
    void setRowCount(int rows);
    void setColumnCount(int cols);
    int lastDataRow() const;     // 0 when no cell holds data
    int lastDataColumn() const;  // 0 likewise

    // ---- texts and values --------------------------------------------------
    // Row 0 and column 0 are the headings; the empty text outside the grid.
    // The cell being edited answers with the editor's text, as the user sees it
    // (value() and number() read that text too).
    QString text(int col, int row) const override;
    // Writes a cell (or a heading) as the program does; fires cellChanged.
    // A number cell takes only a number within its bounds; false, and the
    // cell unchanged, otherwise. A text cell keeps its maximum length.
    bool setText(int col, int row, const QString& text);
    // Writes a cell as the user's typing does: a cell typing may not change
    // (locked in a protected grid, a formula or a button) refuses it, so a
    // value picked from a list beside the grid obeys the same protection.
    bool enterText(int col, int row, const QString& text);
    // A pick from a list, by mouse or key, that fills several cells of one
    // row (an account and its name): written as typing writes, all of it or
    // nothing, so a pick is never half taken into a row typing may not change.
    struct CellText {
        int col = 0;
        QString text;
    };
    bool enterTexts(int row, const QList<CellText>& cells);
    // Whether typing may change the cell (it is inside the grid, and neither
    // locked in a protected grid nor a formula or a button).
    bool mayEnter(int col, int row) const;
    // A row as it was stored, written from column 1 on: its formula cells
    // keep the stored amounts and only those without one are computed, so
    // a row nobody touches shows, and is written back, as stored. Fires
    // cellChanged as setText does.
    void setStoredRow(int row, const QStringList& texts);
    // The plain number of a number cell ("1234.50"), 1 or 0 of a check cell,
    // the text of any other.
    QString value(int col, int row) const;
    std::optional<Money> number(int col, int row) const;
    void clearBlock(const Block& block);

    // ---- cell types (col or row -1 for a whole column, row or the grid) ----
    void setTextCell(int col, int row, int maxLength = 0, CharSet charSet = CharSet::Any,
                     bool alignRight = false);
    void setNumberCell(int col, int row, int decimals, Money minimum, Money maximum,
                       bool grouping = false);
    void setDigitsCell(int col, int row);
    void setCheckCell(int col, int row);
    // Items separated by tabs; typing says whether other texts may be typed.
    void setComboCell(int col, int row, const QString& items, bool typing);
    // The cell's text is the button's caption.
    void setButtonCell(int col, int row);
    CellFormat cellFormat(int col, int row) const;

    // A column computed for every row; false (and why) when the formula
    // does not parse or would read itself; the column's formula stays then.
    // The empty text takes the formula away.
    bool setFormula(int col, const QString& formula, QString* why = nullptr);
    // Lets the user type into a formula column: an amount typed there sets the
    // cell the formula is computed from (the first cell it names, a cell the
    // user may change) so that the formula gives the amount, and the row's
    // formulas follow. A formula that does not move with that cell refuses.
    void setFormulaTypedBack(int col, bool on);
    QString formula(int col) const;

    // ---- active cell, scrolling --------------------------------------------
    int activeColumn() const;
    int activeRow() const;
    // Makes the cell active and scrolls it into view.
    void setActiveCell(int col, int row);
    int topRow() const;
    void setTopRow(int row);
    void showCell(int col, int row);

    // ---- widths, hidden rows and columns, headings --------------------------
    // Column 0 is the row headings. Width 0 makes a column invisible.
    double columnWidthChars(int col) const;
    void setColumnWidthChars(int col, double chars);
    // The hidden flags, independent of the widths.
    bool isColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    bool isRowVisible(int row) const;
    void setRowVisible(int row, bool visible);
    void setColumnHeadingsVisible(bool visible);
    void setRowHeadingsVisible(bool visible);
    // Widens every visible column that is narrower than its heading or the
    // widest text of its first rows; no column is made narrower. The grid
    // does it by itself as it shows and after its texts change, so widths
    // given in characters of another font still show their texts whole.
    void fitColumnsToTexts();

    // ---- bulk writes ---------------------------------------------------------
    // With redraw off the grid paints nothing and tells its view nothing
    // until redraw is on again; values are kept as written.
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }

    // ---- locks ---------------------------------------------------------------
    // Locked cells refuse typing and paste while the grid is protected (as it
    // is unless told otherwise), and are drawn in the lock colours.
    void setLocked(int col, int row, bool locked);
    void setBlockLocked(const Block& block, bool locked);
    bool isLocked(int col, int row) const;
    void setProtect(bool on);
    bool protect() const;
    void setLockColors(const QColor& back, const QColor& fore = QColor());

    // ---- rows ----------------------------------------------------------------
    // The rows from row on move down one; the row count stays, unless the
    // last row holds data, which then gets a new row instead of being lost.
    void insertRow(int row);
    // The rows below move up one and an empty row comes in at the end.
    void deleteRow(int row);
    // Sorts the block's rows ascending by one or two key columns (0: none);
    // rows empty within the block go last, and so do empty keys.
    void sortBlock(const Block& block, int key1, int key2 = 0);
    // Sorts by the keys in order, each ascending or descending.
    struct SortKey {
        int col = 0;
        bool descending = false;
    };
    void sortBlock(const Block& block, const QList<SortKey>& keys);

    // ---- editing, changes ------------------------------------------------------
    bool isEditing() const;
    // On: the active cell goes into editing, its text kept; off: the edit ends.
    void setEditMode(bool on);
    // A window's close, or a key that leaves its record, while the edit holds
    // a number typed with a key the cell refused: the refusal is told again,
    // then goWithout (the window's question whether to go on without saving;
    // none: the edit stays) decides. GivenUp: the edit is given up, nothing of
    // it stored. Kept: the edit stays with its text and the focus. None, with
    // nothing done or told, for any other edit or none.
    enum class RefusedEdit { None, GivenUp, Kept };
    RefusedEdit leaveRefusedEdit(const std::function<bool()>& goWithout = {});
    // Set by every change of a cell, by the user or the program.
    bool isChanged() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }

    // ---- block text and clipboard --------------------------------------------
    // Tab between cells, CR LF between rows.
    QString blockText(const Block& block) const;
    // Written from the block's first corner, cut to the block and the grid.
    void setBlockText(const Block& block, const QString& text);
    // The selected block to the clipboard.
    void copy();
    // The clipboard's text at the active cell, cut to the grid; locked cells
    // are left as they are.
    void paste();

    // ---- selection -------------------------------------------------------------
    // Marks: the rows selected are the rows a window marks, and they stay
    // selected until the user takes them away: a click marks or unmarks its
    // row (with or without Ctrl) and leaves the others; Shift marks every row
    // from the last clicked to this one, or unmarks them when all were marked;
    // a drag marks the rows it passes; Shift with the arrow keys marks the rows
    // the active cell passes; the space bar marks or unmarks the active row.
    enum class RowSelection { None, Single, Multiple, Marks };
    // Whether the user selects whole rows (one, or several with Ctrl and Shift).
    void setRowSelection(RowSelection mode);
    QList<int> selectedRows() const;  // ascending; clearSelection() clears
    // Selects or unselects a row, -1 every row; events().selectionChanged follows.
    void setRowSelected(int row, bool on);
    // Selects the row (0-based, as QTableView's) the program found, whatever
    // keys are held: QTableView's own selectRow reads them, so a search typed
    // with Shift for a capital letter stretched the selection from the last row.
    void selectRow(int row);

    // ---- looks -----------------------------------------------------------------
    void setForeColor(int col, int row, const QColor& color);  // invalid: the default
    void setBold(int col, int row, bool bold);
    void setHighlighted(int col, int row, bool on);
    void setHighlightColor(const QColor& color);
    void setCellToolTip(int col, int row, const QString& text);
    // Where a cell is, in the grid's coordinates (to place a list under it),
    // and which cell is at a point (headings 0, outside -1).
    QRect cellRect(int col, int row) const;
    CellAddress cellAt(const QPoint& pos) const;

    // ---- files, records, printing ------------------------------------------------
    // The layout file keeps the counts, headings, widths, hidden flags, cell
    // types, formulas and texts; the tab file the texts only, a line per row.
    // Both are Windows-1252 with CR LF. A file that is missing or not such a
    // file throws kx::platform::Error naming it, and the grid stays as it was.
    void saveLayout(const QString& path) const;
    void loadLayout(const QString& path);
    void saveTabFile(const QString& path) const;
    void loadTabFile(const QString& path);

    // One row per record, a column per field with the field names as headings;
    // the recordset's current record then follows the active row.
    void setRecordset(const db::Recordset& recordset);

    // The grid's data rows and visible columns, a header on every page, one
    // inch margins. Returns the number of pages.
    int print(QPrinter& printer, const QString& header) const;

    // ---- NumberCharacters ------------------------------------------------------
    void setNumberCharacters(QChar decimalChar, QChar thousandChar) override;

    GridEvents& events() { return events_; }

  protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // In the Marks selection the grid alone changes the selection, so Qt's
    // own press, drag and key handling never clears or extends it.
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class CellDelegates;
    struct Range {
        int col1, row1, col2, row2;
        bool empty() const { return col1 > col2 || row1 > row2; }
    };
    Range range(int col, int row) const;
    Range range(const Block& block) const;
    void applyFormat(int col, int row, const CellFormat& format);
    bool writeCell(int col, int row, const QString& text, bool byUser);
    // Writes without telling: the cells to tell of go to *toTell.
    bool storeCell(int col, int row, const QString& text, bool byUser, std::vector<int>* toTell);
    std::optional<QString> editorTextOf(int col, int row) const;
    // Whether the keyboard may make the cell active: visible, and unlocked
    // unless unlocked cells are not to be asked for.
    bool enterable(int col, int row, bool unlockedOnly) const;
    QModelIndex nextCell(int key, Qt::KeyboardModifiers modifiers);
    void fireChanged(int row, const std::vector<int>& cols);
    double unit() const;
    void scheduleFit();
    int neededWidth(int col) const;

    // input
    bool editorKey(QObject* target, QKeyEvent* event);
    void editorOpened(QWidget* editor);
    bool handleNavigation(int key, Qt::KeyboardModifiers modifiers);
    bool moveActiveTo(const QModelIndex& target, Qt::KeyboardModifiers modifiers = {});
    void startEdit(const QString& typed, bool replace);
    void keepRefusedEdit();
    void finishEdit(bool commit);
    void toggleCheck(int col, int row);
    void onFocusChanged(QWidget* old, QWidget* now);

    GridModel* model_;
    CellDelegates* delegates_;
    GridEvents events_;
    bool redraw_ = true;
    bool changed_ = false;
    bool inside_ = false;  // the focus is in the grid or its editor
    QMetaObject::Connection focusWatch_;
    RowSelection rowSelection_ = RowSelection::None;
    db::Recordset recordset_;
    // The edit going on: its cell, its text when it began, the text to commit.
    QPointer<QWidget> editor_;
    CellAddress editCell_;
    QString editStartText_;
    std::optional<QString> pendingText_;
    // The last edit ended with its typed number refused: the key that ended
    // it does not move on, so the number is typed again in its own cell.
    bool editRefused_ = false;
    // Whether the number cell refuses the text as the forms' number fields
    // do, told with their message when asked.
    bool refusesTypedNumber(CellAddress cell, const QString& text, bool tell = true) const;
    // The edit's number cell refused a key and the text has not been mended.
    bool editHoldsRefusedKey() const;
    // The edit ended by a key or a click of the user's, who is told again
    // each time a refused number keeps the cell.
    void finishEditByUser();
    bool leavingByUser_ = false;
    // Ends an edit before the grid itself changes its cells or shape: a
    // refused number that would keep the edit is given up, nothing stored.
    void endEditBeforeChange();
    // The refused number is told with the forms' message, the text as the
    // user typed it, the refused key in its place.
    void tellRefusedNumber(CellAddress cell, const QWidget* editor) const;
    // A refusal's message is up: the focus it takes from the editor ends the
    // edit again, which told it a second time over the first.
    bool tellingRefusal_ = false;
    bool forwarding_ = false;
    QPersistentModelIndex pressed_;
    QPersistentModelIndex anchor_;  // the corner a Shift move extends from
    // The typed amount of a formula cell written back into its source cell.
    bool storeTypedBack(int col, int row, const QString& text, std::vector<int>* toTell);
    // The rows from one row to another (1-based) selected or unselected.
    void selectRows(int from, int to, bool on);
    int topRow_ = 1;
    std::map<int, int> hiddenWidths_;  // pixels of hidden columns, by grid column
    bool fitPending_ = false;
};

}  // namespace kx::platform::grid
