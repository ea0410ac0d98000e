// The user's side of the grid: keys, the mouse, editing and the events they
// raise, in the order the windows rely on: key down, key press, the end of
// an edit, the cell change, leaving the cell.

#include "platform/error.h"
#include "platform/grid/cell_delegates.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/spread_grid.h"
#include "platform/number_entry.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace kx::platform::grid {

namespace {

// The text a key gives when a handler has turned it into another key.
QString textOfKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key < 0x20 || key > 0x7e) return {};
    const QChar c(key);
    return QString(modifiers.testFlag(Qt::ShiftModifier) ? c : c.toLower());
}

// The keys that move cell by cell; when no cell is there to take, the active
// cell stays rather than leaving for one the user cannot see or type in.
bool isArrowOrStep(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

bool isNavigationKey(int key) {
    return isArrowOrStep(key) || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

}  // namespace

// ---- keys ---------------------------------------------------------------------------

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
    event->accept();
    int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    QString text = event->text();
    if (events_.keyDown) {
        KeyDownEvent down{key, modifiers};
        events_.keyDown(down);
        if (down.keyCode == 0) return;
        if (down.keyCode != key) {
            key = down.keyCode;
            text = textOfKey(key, modifiers);
        }
    }
    if (modifiers.testFlag(Qt::ControlModifier) && key == Qt::Key_C) return copy();
    if (modifiers.testFlag(Qt::ControlModifier) && key == Qt::Key_V) return paste();
    if (handleNavigation(key, modifiers)) return;
    if (key == Qt::Key_F2) return startEdit({}, false);
    const int col = activeColumn(), row = activeRow();
    if (col < 1 || row < 1) return;
    const CellType type = model_->formatOf(col, row).type;
    if (key == Qt::Key_Space && type == CellType::Check) return toggleCheck(col, row);
    if (key == Qt::Key_Space && rowSelection_ == RowSelection::Marks)
        return setRowSelected(row, !selectionModel()->isRowSelected(row - 1, QModelIndex()));
    if (text.isEmpty() || !text[0].isPrint() || modifiers.testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (events_.keyPress) {
        KeyPressEvent press{text[0].unicode()};
        events_.keyPress(press);
        if (press.charCode == 0) return;
        text = QString(QChar(press.charCode));
    }
    if (type == CellType::Check || type == CellType::Button) return;
    startEdit(text, true);
}

bool SpreadGrid::editorKey(QObject* target, QKeyEvent* event) {
    if (forwarding_) return false;
    int key = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    QString text = event->text();
    bool replaced = false;
    if (events_.keyDown) {
        KeyDownEvent down{key, modifiers};
        events_.keyDown(down);
        if (down.keyCode == 0) return true;
        if (down.keyCode != key) {
            key = down.keyCode;
            text = textOfKey(key, modifiers);
            replaced = true;
        }
    }
    switch (key) {
        case Qt::Key_Escape:
            finishEdit(false);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            break;  // the caret moves within the edit
        default:
            if (isNavigationKey(key)) {
                finishEditByUser();
                if (editRefused_ || isEditing()) return true;
                handleNavigation(key, modifiers & ~Qt::ShiftModifier & ~Qt::ControlModifier);
                return true;
            }
    }
    if (!text.isEmpty() && text[0].isPrint() && events_.keyPress) {
        KeyPressEvent press{text[0].unicode()};
        events_.keyPress(press);
        if (press.charCode == 0) return true;
        if (press.charCode != text[0].unicode()) {
            text = QString(QChar(press.charCode));
            replaced = true;
        }
    }
    if (!replaced) return false;
    QKeyEvent again(QEvent::KeyPress, text.isEmpty() ? key : 0, modifiers, text);
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &again);
    forwarding_ = false;
    return true;
}

bool SpreadGrid::handleNavigation(int key, Qt::KeyboardModifiers modifiers) {
    CursorAction action;
    bool extend = modifiers.testFlag(Qt::ShiftModifier);
    switch (key) {
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_Left:
            action = MoveLeft;
            break;
        case Qt::Key_Right:
            action = MoveRight;
            break;
        case Qt::Key_PageUp:
            action = MovePageUp;
            break;
        case Qt::Key_PageDown:
            action = MovePageDown;
            break;
        case Qt::Key_Home:
            action = MoveHome;
            break;
        case Qt::Key_End:
            action = MoveEnd;
            break;
        case Qt::Key_Tab:
            action = modifiers.testFlag(Qt::ShiftModifier) ? MovePrevious : MoveNext;
            extend = false;
            break;
        case Qt::Key_Backtab:
            action = MovePrevious;
            extend = false;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = modifiers.testFlag(Qt::ShiftModifier) ? MoveUp : MoveDown;
            extend = false;
            break;
        default:
            return false;
    }
    QModelIndex target = nextCell(key, modifiers);
    if (!target.isValid() && !isArrowOrStep(key))
        target = moveCursor(action, modifiers & ~Qt::ShiftModifier);
    moveActiveTo(target, extend ? Qt::ShiftModifier : Qt::NoModifier);
    return true;
}

bool SpreadGrid::enterable(int col, int row, bool unlockedOnly) const {
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount()) return false;
    if (isColumnHidden(col - 1) || columnWidth(col - 1) <= 0) return false;
    if (isRowHidden(row - 1) || model_->row(row).hidden) return false;
    return !unlockedOnly || !(model_->protect() && model_->isLocked(col, row));
}

// Where Tab, Shift+Tab, Enter and the arrows take the active cell: to the
// next cell a user sees in that direction, passing over hidden columns and
// rows, and over locked cells when the move starts from an unlocked one. In a
// grid read through locked cells the keys move among the visible ones. An
// invalid index when no such cell is there: the active cell stays.
QModelIndex SpreadGrid::nextCell(int key, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return {};
    const int col = current.column() + 1, row = current.row() + 1;
    const bool unlockedOnly = enterable(col, row, true);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const int cols = columnCount(), rows = rowCount();
    auto at = [&](int c, int r) { return model()->index(r - 1, c - 1); };
    int dc = 0, dr = 0;
    bool wrap = false;
    switch (key) {
        case Qt::Key_Tab:
            dc = shift ? -1 : 1;
            wrap = true;
            break;
        case Qt::Key_Backtab:
            dc = -1;
            wrap = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dr = shift ? -1 : 1;
            break;
        case Qt::Key_Up:
            dr = -1;
            break;
        case Qt::Key_Down:
            dr = 1;
            break;
        case Qt::Key_Left:
            dc = -1;
            break;
        case Qt::Key_Right:
            dc = 1;
            break;
        default:
            return {};
    }
    if (dr != 0) {
        for (int r = row + dr; r >= 1 && r <= rows; r += dr)
            if (enterable(col, r, unlockedOnly)) return at(col, r);
        return {};
    }
    int c = col, r = row;
    for (;;) {
        c += dc;
        if (c < 1 || c > cols) {
            if (!wrap) return {};
            r += dc;
            if (r < 1 || r > rows) return {};
            c = dc > 0 ? 1 : cols;
        }
        if (enterable(c, r, unlockedOnly)) return at(c, r);
    }
}

bool SpreadGrid::moveActiveTo(const QModelIndex& target, Qt::KeyboardModifiers modifiers) {
    if (!target.isValid()) return false;
    const QModelIndex current = currentIndex();
    if (target == current) return true;
    if (current.isValid() && events_.leaveCell) {
        LeaveCellEvent leave{current.column() + 1, current.row() + 1, target.column() + 1,
                             target.row() + 1};
        events_.leaveCell(leave);
        if (leave.cancel) return false;
    }
    const QItemSelectionModel::SelectionFlags rows = rowSelection_ == RowSelection::None
                                                         ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::Rows;
    if (rowSelection_ == RowSelection::Marks) {
        // The marks stay; Shift marks the rows the active cell passes.
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        if (modifiers.testFlag(Qt::ShiftModifier) && anchor_.isValid())
            selectRows(anchor_.row() + 1, target.row() + 1, true);
        else
            anchor_ = target;
    } else if (modifiers.testFlag(Qt::ShiftModifier) && anchor_.isValid() &&
               rowSelection_ != RowSelection::Single) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(anchor_, target),
                                 QItemSelectionModel::ClearAndSelect | rows);
    } else {
        anchor_ = target;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | rows);
    }
    scrollTo(target);
    return true;
}

// ---- editing --------------------------------------------------------------------------

bool SpreadGrid::isEditing() const { return editor_ != nullptr; }

void SpreadGrid::setEditMode(bool on) {
    if (on && !isEditing()) startEdit({}, false);
    if (!on && isEditing()) finishEdit(true);
}

void SpreadGrid::startEdit(const QString& typed, bool replace) {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || isEditing()) return;
    const int col = index.column() + 1, row = index.row() + 1;
    if (!model_->userMayChange(col, row)) return;  // a locked cell refuses typing
    const CellType type = model_->formatOf(col, row).type;
    if (type == CellType::Check || type == CellType::Button) return;
    editCell_ = {col, row};
    editStartText_ = model_->editText(col, row);
    pendingText_.reset();
    edit(index);
    if (!editor_) return;
    if (events_.editMode) events_.editMode({col, row, true, false});
    if (!editor_) return;  // the handler ended it
    const CellTypeDelegate& delegate = delegates_->forEditor(editor_);
    if (replace) {
        delegate.clearForTyping(editor_);
        QWidget* target = editor_->focusProxy() ? editor_->focusProxy() : editor_.data();
        QKeyEvent typedKey(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        forwarding_ = true;
        QCoreApplication::sendEvent(target, &typedKey);
        forwarding_ = false;
    } else {
        delegate.keepForEditing(editor_);
    }
}

void SpreadGrid::editorOpened(QWidget* editor) {
    editor_ = editor;
    // The hint of a key refused in an earlier edit stayed over the cells
    // typed next, for its seconds after that edit; the new edit has none.
    hideRefusalHint(editor);
    // A refused key's refusal is mended when the user changes the text after
    // leaving the cell has told it, or rubs the text out to type it anew.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, line, [line](const QString& now) {
            if (!line->property(kRefusalToldProperty).toBool() && !now.isEmpty()) return;
            line->setProperty(kKeyRefusedProperty, false);
            line->setProperty(kRefusalToldProperty, false);
        });
}

bool SpreadGrid::editHoldsRefusedKey() const {
    return editor_ && editor_->property(kKeyRefusedProperty).toBool();
}

void SpreadGrid::endEditBeforeChange() {
    if (isEditing()) finishEdit(true);
    if (isEditing()) finishEdit(false);
}

SpreadGrid::RefusedEdit SpreadGrid::leaveRefusedEdit(const std::function<bool()>& goWithout) {
    // A close that only tried to end such an edit kept the window open, or
    // let it close, without a word: the refusal had been told once already.
    QPointer<QWidget> editor = editor_;
    if (!editor || !editHoldsRefusedKey() ||
        delegates_->forEditor(editor).editorText(editor) == editStartText_)
        return RefusedEdit::None;
    // The message and the question take the focus from the editor; that is
    // no leaving of the cell to tell of again.
    tellingRefusal_ = true;
    editor->setProperty(kRefusalToldProperty, true);
    tellRefusedNumber(editCell_, editor);
    const bool without = goWithout && goWithout();
    tellingRefusal_ = false;
    if (!editor_) return RefusedEdit::GivenUp;
    if (without) {
        finishEdit(false);
        return RefusedEdit::GivenUp;
    }
    editRefused_ = true;
    keepRefusedEdit();
    return RefusedEdit::Kept;
}

// The edit a refusal keeps has its text chosen whole: the number typed next
// replaces it, as typing into a cell entered anew does. With the caret left
// where the message found it, "1.250,00" typed after a refused "54O,00" went
// in between its digits and the cell showed 51250004,00.
void SpreadGrid::keepRefusedEdit() {
    if (!editor_) return;
    editor_->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) line->selectAll();
}

void SpreadGrid::finishEditByUser() {
    leavingByUser_ = true;
    finishEdit(true);
    leavingByUser_ = false;
}

void SpreadGrid::finishEdit(bool commit) {
    QWidget* editor = editor_;
    if (!editor) return;
    if (commit) commitData(editor);
    closeEditor(editor,
                commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

void SpreadGrid::commitData(QWidget* editor) {
    if (editor == editor_) pendingText_ = delegates_->forEditor(editor).editorText(editor);
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor != editor_) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    const CellAddress cell = editCell_;
    // A number typed with a key the cell refused ("54O,00" standing as
    // "54,00") is no number the user typed whole: leaving the cell tells so as
    // the forms' number fields do, and the edit stays, its text neither stored
    // nor read as the cell's, until the user mends the text or gives it up
    // with Esc. Leaving by the focus alone (a click on the close button, a
    // window ending the edit) tells it once.
    if (hint != QAbstractItemDelegate::RevertModelCache && editHoldsRefusedKey() &&
        delegates_->forEditor(editor).editorText(editor) != editStartText_) {
        pendingText_.reset();
        editRefused_ = true;
        // The focus coming to the grid itself is a click into it on its way:
        // the click tells.
        const QWidget* now = QApplication::focusWidget();
        const bool withinGrid = !leavingByUser_ && now && now != editor &&
                                !editor->isAncestorOf(now) && (now == this || isAncestorOf(now));
        if (!withinGrid && !tellingRefusal_ &&
            (leavingByUser_ || !editor->property(kRefusalToldProperty).toBool())) {
            editor->setProperty(kRefusalToldProperty, true);
            tellingRefusal_ = true;
            tellRefusedNumber(cell, editor);
            tellingRefusal_ = false;
        }
        if (leavingByUser_ && editor_) keepRefusedEdit();
        return;
    }
    std::optional<QString> text;
    // An edit that ends without being given up ends with the editor's text,
    // also when the editor was not committed: focus leaving a number cell
    // the user emptied (a click on the window's close button) commits only
    // an acceptable number, and the cell then went back to the amount the
    // user had just rubbed out.
    if (hint != QAbstractItemDelegate::RevertModelCache)
        text = pendingText_ ? pendingText_ : delegates_->forEditor(editor).editorText(editor);
    editor_ = nullptr;
    pendingText_.reset();
    // The hint of a key refused goes with the edit it was told in.
    hideRefusalHint(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A typed number outside the cell's bounds is no change: the cell keeps
    // its text. The typed text is in the cell before the end of the edit is
    // told, so that the handlers read what the user sees; the cells changed
    // are told of after it.
    editRefused_ = text && *text != editStartText_ && refusesTypedNumber(cell, *text);
    const bool changeMade = text && !editRefused_ && *text != editStartText_ &&
                            model_->accepts(cell.col, cell.row, *text);
    std::vector<int> toTell;
    const bool written = changeMade && storeCell(cell.col, cell.row, *text, true, &toTell);
    if (events_.editMode)
        events_.editMode({cell.col, cell.row, false, written, !text, editRefused_});
    if (written) fireChanged(cell.row, toTell);
}

// A number typed with the thousand character where no thousands group
// stands ("1,5" or "5,00" where the comma groups thousands) is refused as the
// forms' number fields refuse it, with their message: read as typed, it was
// stored as 15 or 500 without a word.
bool SpreadGrid::refusesTypedNumber(CellAddress cell, const QString& text, bool tell) const {
    if (model_->formatOf(cell.col, cell.row).type != CellType::Number) return false;
    const NumberChars chars = model_->numberChars();
    if (!misplacedGrouping(text, chars.decimal, chars.thousand)) return false;
    if (tell)
        ui::MsgBox(numberRefusal(model_->column(cell.col).heading, text.trimmed(), chars.decimal,
                                 chars.thousand),
                   ui::style::Exclamation);
    return true;
}

// A bare "Error (Price)" for a letter in a number cell explained nothing,
// while the comma typed for decimals got the forms' explained message: both
// are told with that one message.
void SpreadGrid::tellRefusedNumber(CellAddress cell, const QWidget* editor) const {
    QString typed = delegates_->forEditor(editor).editorText(editor);
    const QString key = editor->property(kRefusedCharProperty).toString();
    const qsizetype at = editor->property(kRefusedAtProperty).toLongLong();
    if (!key.isEmpty() && at >= 0 && at <= typed.size()) typed.insert(at, key);
    typed = typed.trimmed();
    const NumberChars chars = model_->numberChars();
    ui::MsgBox(
        numberRefusal(model_->column(cell.col).heading, typed, chars.decimal, chars.thousand),
        ui::style::Exclamation);
}

void SpreadGrid::toggleCheck(int col, int row) {
    if (!model_->userMayChange(col, row)) return;
    writeCell(col, row,
              isTicked(model_->text(col, row)) ? QStringLiteral("0") : QStringLiteral("1"), true);
}

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!recordset_.isOpen() || !current.isValid() || current.row() == previous.row()) return;
    try {
        recordset_.setAbsolutePosition(current.row());
    } catch (const std::exception&) {
        // A record deleted meanwhile leaves the recordset where it was.
    }
}

void SpreadGrid::onFocusChanged(QWidget*, QWidget* now) {
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == inside_) return;
    inside_ = inside;
    if (events_.focus) events_.focus(inside);
}

// ---- the mouse ---------------------------------------------------------------------------

void SpreadGrid::mousePressEvent(QMouseEvent* event) {
    if (isEditing()) finishEditByUser();
    if (isEditing()) {
        // The edit holds a refused key: the click does not leave the cell.
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        if (events_.rightClick && index.isValid())
            events_.rightClick({index.column() + 1, index.row() + 1, at});
        event->accept();
        return;
    }
    pressed_ = index;
    if (index.isValid() && index != currentIndex() && events_.leaveCell &&
        currentIndex().isValid()) {
        LeaveCellEvent leave{currentIndex().column() + 1, currentIndex().row() + 1,
                             index.column() + 1, index.row() + 1};
        events_.leaveCell(leave);
        if (leave.cancel) {
            pressed_ = QModelIndex();
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
    if (rowSelection_ == RowSelection::Marks && index.isValid() &&
        event->button() == Qt::LeftButton) {
        const int row = index.row() + 1;
        if (event->modifiers().testFlag(Qt::ShiftModifier) && anchor_.isValid()) {
            const int from = anchor_.row() + 1;
            bool all = true;
            for (int r = std::min(from, row); r <= std::max(from, row); ++r)
                all = all && selectionModel()->isRowSelected(r - 1, QModelIndex());
            selectRows(from, row, !all);
        } else {
            setRowSelected(row, !selectionModel()->isRowSelected(row - 1, QModelIndex()));
        }
    }
    if (index.isValid() && !event->modifiers().testFlag(Qt::ShiftModifier)) anchor_ = index;
    if (index.isValid() && events_.click)
        events_.click({index.column() + 1, index.row() + 1, at, event->modifiers()});
}

void SpreadGrid::mouseMoveEvent(QMouseEvent* event) {
    // Dragging selects a block; the active cell stays where the press put it.
    const QModelIndex current = currentIndex();
    QTableView::mouseMoveEvent(event);
    if (currentIndex() != current && current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // A drag over the marks marks every row from the pressed one to here.
    const QModelIndex here = indexAt(event->position().toPoint());
    if (rowSelection_ == RowSelection::Marks && event->buttons().testFlag(Qt::LeftButton) &&
        pressed_.isValid() && here.isValid() && here.row() != pressed_.row())
        selectRows(pressed_.row() + 1, here.row() + 1, true);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid() || index != pressed_) return;
    pressed_ = QModelIndex();
    const int col = index.column() + 1, row = index.row() + 1;
    const CellType type = model_->formatOf(col, row).type;
    if (type == CellType::Check) toggleCheck(col, row);
    if (type == CellType::Button && events_.buttonClicked)
        events_.buttonClicked({col, row, viewport()->mapTo(this, event->position().toPoint())});
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    if (events_.doubleClick)
        events_.doubleClick({index.column() + 1, index.row() + 1,
                             viewport()->mapTo(this, event->position().toPoint())});
    if (index == currentIndex()) startEdit({}, false);
}

}  // namespace kx::platform::grid
