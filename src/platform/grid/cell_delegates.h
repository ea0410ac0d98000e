#pragma once

#include "platform/grid/cell_format.h"

#include <QStyledItemDelegate>
#include <array>
#include <memory>

namespace kx::platform::grid {

class SpreadGrid;

// The properties of a number cell's editor after a key the cell refused: the
// refusal stands (the text is not the number typed), and whether leaving the
// cell has told it already (the next change of the text is then the mending).
inline constexpr char kKeyRefusedProperty[] = "kxKeyRefused";
inline constexpr char kRefusalToldProperty[] = "kxRefusalTold";
// The key refused and where it stood in the text, for the message to show the
// number as the user typed it.
inline constexpr char kRefusedCharProperty[] = "kxRefusedChar";
inline constexpr char kRefusedAtProperty[] = "kxRefusedAt";

// Hides the hint of a refused key shown beside the editor's area, if any.
void hideRefusalHint(const QWidget* editor);

// What a cell type draws and edits with. Check and button cells have no
// editor: the grid ticks and clicks them itself.
class CellTypeDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor's text as the cell would take it.
    virtual QString editorText(const QWidget* editor) const = 0;
    // Empties the editor for typing that replaces the cell's text.
    virtual void clearForTyping(QWidget* editor) const = 0;
    // Puts the caret at the end, for editing in place.
    virtual void keepForEditing(QWidget* editor) const = 0;
};

// The grid's one delegate: each cell is drawn and edited by the delegate of
// its type, and every key its editor gets goes to the grid first.
class CellDelegates : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit CellDelegates(SpreadGrid* grid);
    ~CellDelegates() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    const CellTypeDelegate& forType(CellType type) const;
    const CellTypeDelegate& forEditor(const QWidget* editor) const;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    const CellTypeDelegate& forIndex(const QModelIndex& index) const;
    SpreadGrid* grid_;
    std::array<std::unique_ptr<CellTypeDelegate>, 6> types_;
};

}  // namespace kx::platform::grid
