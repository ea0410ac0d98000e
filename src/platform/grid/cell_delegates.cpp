#include "platform/grid/cell_delegates.h"

#include "platform/error.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/number_text.h"
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include <algorithm>

namespace kx::platform::grid {

namespace {

const char* const kTypeProperty = "kxCellType";

// ---- text and digits --------------------------------------------------------

class LineDelegate : public CellTypeDelegate {
  public:
    using CellTypeDelegate::CellTypeDelegate;
    QString editorText(const QWidget* editor) const override {
        return static_cast<const QLineEdit*>(editor)->text();
    }
    void clearForTyping(QWidget* editor) const override {
        static_cast<QLineEdit*>(editor)->clear();
    }
    void keepForEditing(QWidget* editor) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        line->deselect();
        line->end(false);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }

  protected:
    QLineEdit* lineEditor(QWidget* parent) const {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        return line;
    }
};

void showRefusal(QLineEdit* editor, const QString& text);

// A key typed into a full text cell went nowhere without a word, as if the
// keyboard had failed: the refusal says how many characters the cell holds.
void tellWhenFull(QLineEdit* line, int most) {
    QObject::connect(line, &QLineEdit::inputRejected, line, [line, most] {
        if (line->text().size() < most || line->hasSelectedText()) return;
        showRefusal(line, (englishTexts() ? QStringLiteral("The cell takes at most %1 characters.")
                                          : QStringLiteral("Soluun mahtuu enintään %1 merkkiä."))
                              .arg(most));
    });
}

class TextDelegate : public LineDelegate {
  public:
    explicit TextDelegate(const GridModel* model) : model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QLineEdit* line = lineEditor(parent);
        const CellFormat& format = model_->formatOf(index.column() + 1, index.row() + 1);
        if (format.maxLength > 0) {
            line->setMaxLength(format.maxLength);
            tellWhenFull(line, format.maxLength);
        }
        if (format.charSet == CharSet::LettersAndDigits)
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]*")), line));
        else if (format.charSet == CharSet::Digits)
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), line));
        return line;
    }

  private:
    const GridModel* model_;
};

class DigitsDelegate : public LineDelegate {
  public:
    using LineDelegate::LineDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        QLineEdit* line = lineEditor(parent);
        line->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9.,/:\\-]*")), line));
        return line;
    }
};

// ---- numbers ----------------------------------------------------------------

// What a number cell takes, in the edition's words.
QString numberCellHint(const CellFormat& format, NumberChars chars) {
    const bool negative = format.minimum < Money();
    const bool english = englishTexts();
    QString hint =
        english ? QStringLiteral("A number only: digits") : QStringLiteral("Vain numero: numerot");
    if (format.decimals > 0)
        hint += (english ? QStringLiteral(", the decimal separator %1 and at most %2 decimals")
                         : QStringLiteral(", desimaalierotin %1 ja enintään %2 desimaalia"))
                    .arg(chars.decimal)
                    .arg(format.decimals);
    if (negative)
        hint += english ? QStringLiteral(", a minus sign") : QStringLiteral(", miinusmerkki");
    return hint + u'.';
}

const char* const kRefusalName = "kxRefusedKeyHint";
const char* const kRefusalShownProperty = "kxRefusalShown";

// The refusal shown under the cell, where the typing goes on, for as long
// as the cell is edited: a tooltip went away with the refused key's own
// release, so an amount typed on ("12a5,00") was stored as 125,00 before
// anyone could read why. It goes with the edit: left standing for seconds
// after it, it lay over the cells typed next and read as theirs.
void showRefusal(QLineEdit* editor, const QString& text) {
    QWidget* area = editor->parentWidget();
    if (!area) return;
    auto* label = area->findChild<QLabel*>(QLatin1String(kRefusalName), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(area);
        label->setObjectName(QLatin1String(kRefusalName));
        label->setPalette(QToolTip::palette());
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        label->setMargin(2);
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!editor->property(kRefusalShownProperty).toBool()) {
        editor->setProperty(kRefusalShownProperty, true);
        QObject::connect(editor, &QObject::destroyed, label, &QWidget::hide);
    }
    label->setText(text);
    label->setMaximumWidth(std::max(area->width(), 1));
    label->adjustSize();
    const QRect cell = editor->geometry();
    QPoint at(cell.left(), cell.bottom() + 1);
    if (at.y() + label->height() > area->height() && cell.top() >= label->height())
        at.setY(cell.top() - label->height());
    at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - label->width())));
    label->move(at);
    label->show();
    label->raise();
}

}  // namespace

void hideRefusalHint(const QWidget* editor) {
    QWidget* area = editor ? editor->parentWidget() : nullptr;
    if (!area) return;
    auto* label = area->findChild<QLabel*>(QLatin1String(kRefusalName), Qt::FindDirectChildrenOnly);
    if (label) label->hide();
}

namespace {

// A key the cell refuses is told at once, in the cell's own hint shown
// beside it: a letter typed among the digits ("82O,00") used to vanish
// without a word, and the amount stood as another one. (The status line
// keeps the company and period it shows.)
class NumberValidator : public QValidator {
  public:
    NumberValidator(CellFormat format, NumberChars chars, QLineEdit* editor)
        : QValidator(editor), format_(std::move(format)), chars_(chars), editor_(editor) {}
    State validate(QString& input, int& position) const override {
        if (const NumberRefusal why = numberTypingRefusal(input, format_, chars_);
            why != NumberRefusal::None) {
            const bool atKey = position > 0 && position <= input.size();
            tellRefused(atKey ? input.at(position - 1) : QChar(), atKey ? position - 1 : -1, why);
            return Invalid;
        }
        return readNumber(input, format_, chars_) ? Acceptable : Intermediate;
    }

  private:
    // A digit refused for being a decimal too many was told as refused with
    // "digits" among what the cell takes, which read as nonsense: that
    // refusal says the cell's count of decimals instead.
    void tellRefused(QChar key, qsizetype at, NumberRefusal why) const {
        const bool english = englishTexts();
        const QString hint = numberCellHint(format_, chars_);
        const QString reason =
            why == NumberRefusal::Decimals
                ? (english ? QStringLiteral("The cell takes at most %1 decimals.")
                           : QStringLiteral("Soluun mahtuu enintään %1 desimaalia."))
                      .arg(format_.decimals)
                : hint;
        // The hint is the boxed one under the cell alone: a tooltip of the
        // same text shown over it covered half of it and took the next click
        // into the grid. The editor keeps the hint for the pointer resting on it.
        editor_->setToolTip(hint);
        // The edit now holds a number the user did not type whole; the grid
        // stores nothing of it until the text is mended or given up.
        editor_->setProperty(kKeyRefusedProperty, true);
        editor_->setProperty(kRefusalToldProperty, false);
        editor_->setProperty(kRefusedCharProperty, key.isPrint() ? QString(key) : QString());
        editor_->setProperty(kRefusedAtProperty, static_cast<qlonglong>(at));
        QString said = reason;
        if (key.isPrint() && !key.isSpace())
            said = (english ? QStringLiteral("The cell does not take \u201c%1\u201d. ")
                            : QStringLiteral("Solu ei hyväksy merkkiä \u201d%1\u201d. "))
                       .arg(key) +
                   reason;
        showRefusal(editor_, said);
    }

    CellFormat format_;
    NumberChars chars_;
    QLineEdit* editor_;
};

class NumberDelegate : public LineDelegate {
  public:
    explicit NumberDelegate(const GridModel* model) : model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QLineEdit* line = lineEditor(parent);
        line->setAlignment(Qt::AlignRight);
        line->setValidator(new NumberValidator(
            model_->formatOf(index.column() + 1, index.row() + 1), model_->numberChars(), line));
        return line;
    }

  private:
    const GridModel* model_;
};

// ---- combo boxes --------------------------------------------------------------

class ComboDelegate : public CellTypeDelegate {
  public:
    explicit ComboDelegate(const GridModel* model) : model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        const CellFormat& format = model_->formatOf(index.column() + 1, index.row() + 1);
        combo->addItems(format.items);
        combo->setEditable(format.typing);
        combo->setFrame(false);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        const int at = combo->findText(text);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(at);
    }
    QString editorText(const QWidget* editor) const override {
        return static_cast<const QComboBox*>(editor)->currentText();
    }
    void clearForTyping(QWidget* editor) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->isEditable()) combo->clearEditText();
    }
    void keepForEditing(QWidget* editor) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->lineEdit()) combo->lineEdit()->end(false);
    }

  private:
    const GridModel* model_;
};

// ---- check boxes and buttons: drawn only ---------------------------------------

class CheckDelegate : public CellTypeDelegate {
  public:
    explicit CheckDelegate(const GridModel* model) : model_(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        QStyleOptionButton box;
        box.state = QStyle::State_Enabled;
        box.state |= isTicked(model_->text(index.column() + 1, index.row() + 1))
                         ? QStyle::State_On
                         : QStyle::State_Off;
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
        box.rect =
            QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
        style->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
    }
    QString editorText(const QWidget*) const override { return {}; }
    void clearForTyping(QWidget*) const override {}
    void keepForEditing(QWidget*) const override {}

  private:
    const GridModel* model_;
};

class ButtonDelegate : public CellTypeDelegate {
  public:
    using CellTypeDelegate::CellTypeDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = index.data(Qt::DisplayRole).toString();
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
    QString editorText(const QWidget*) const override { return {}; }
    void clearForTyping(QWidget*) const override {}
    void keepForEditing(QWidget*) const override {}
};

QWidget* topEditor(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (o->property(kTypeProperty).isValid()) return static_cast<QWidget*>(o);
    return nullptr;
}

}  // namespace

CellDelegates::CellDelegates(SpreadGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {
    const GridModel* model = grid->model_;
    types_[static_cast<int>(CellType::Text)] = std::make_unique<TextDelegate>(model);
    types_[static_cast<int>(CellType::Number)] = std::make_unique<NumberDelegate>(model);
    types_[static_cast<int>(CellType::Digits)] = std::make_unique<DigitsDelegate>();
    types_[static_cast<int>(CellType::Check)] = std::make_unique<CheckDelegate>(model);
    types_[static_cast<int>(CellType::Combo)] = std::make_unique<ComboDelegate>(model);
    types_[static_cast<int>(CellType::Button)] = std::make_unique<ButtonDelegate>();
}

CellDelegates::~CellDelegates() = default;

const CellTypeDelegate& CellDelegates::forType(CellType type) const {
    return *types_[static_cast<int>(type)];
}

const CellTypeDelegate& CellDelegates::forIndex(const QModelIndex& index) const {
    return forType(grid_->model_->formatOf(index.column() + 1, index.row() + 1).type);
}

const CellTypeDelegate& CellDelegates::forEditor(const QWidget* editor) const {
    return forType(static_cast<CellType>(editor->property(kTypeProperty).toInt()));
}

QWidget* CellDelegates::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const CellType type = grid_->model_->formatOf(index.column() + 1, index.row() + 1).type;
    if (type == CellType::Check || type == CellType::Button) return nullptr;
    QWidget* editor = forType(type).createEditor(parent, option, index);
    if (!editor) return nullptr;
    editor->setProperty(kTypeProperty, static_cast<int>(type));
    grid_->editorOpened(editor);
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(const_cast<CellDelegates*>(this));
    return editor;
}

void CellDelegates::setEditorData(QWidget* editor, const QModelIndex& index) const {
    forEditor(editor).setEditorData(editor, index);
}

void CellDelegates::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
    // The grid takes the editor's text itself when the edit ends, so that the
    // end of editing, the write and its events come in their order.
}

void CellDelegates::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

void CellDelegates::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    forIndex(index).paint(painter, option, index);
}

QSize CellDelegates::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return forIndex(index).sizeHint(option, index);
}

bool CellDelegates::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                const QModelIndex&) {
    // Ticks and button clicks are the grid's, so that locks and events apply.
    return false;
}

bool CellDelegates::eventFilter(QObject* object, QEvent* event) {
    QWidget* editor = topEditor(object);
    if (!editor) return false;
    if (event->type() == QEvent::KeyPress &&
        grid_->editorKey(object, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress) return false;
    if (object != editor) return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace kx::platform::grid
