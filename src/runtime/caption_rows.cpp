#include "runtime/caption_rows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <vector>

namespace kx::runtime {

namespace {

struct Field {
    QWidget* box = nullptr;
    QLabel* caption = nullptr;  // above the box, or none
};

// What a caption keeps beyond its words, for the last glyph's overhang.
constexpr int kCaptionPad = 2;

int captionWidth(const QLabel* label) {
    QString text = label->text();
    if (label->buddy()) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
    }
    return label->fontMetrics().horizontalAdvance(text);
}

// The longest choice a list box is widened for: a longer one (a code with
// its description) scrolls in its box, as a long value in a text box does.
constexpr qsizetype kShortChoice = 24;

// A list box as wide as its longest short choice needs, arrow and frame
// included: a choice such as "KUMULATIIVINEN" was cut by the arrow of a box
// measured for another font. Never narrower than it was made.
void widenToChoices(QComboBox* box) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        if (const QString choice = box->itemText(i); choice.size() <= kShortChoice)
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(choice));
    if (widest == 0) return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, box);
    const int around = box->width() - field.width();
    // The edit field keeps a few pixels of its own inside its rectangle.
    const int needed = widest + around + 4;
    if (needed > box->width()) box->resize(needed, box->height());
}

// Lays the rows of one widget's fields out; returns how far right they reach.
int spreadRows(QWidget* holder, int gap) {
    QMap<QWidget*, QLabel*> captions;
    for (QLabel* label : holder->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (QWidget* buddy = label->buddy(); buddy && buddy->parentWidget() == holder &&
                                             label->y() < buddy->y() && !label->isHidden())
            captions.insert(buddy, label);
    QMap<int, std::vector<Field>> rows;
    // A button beside a box (a help button) is part of its row, so the next
    // field moves past it too.
    for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QAbstractButton*>(w)))
            continue;
        if (auto* box = qobject_cast<QComboBox*>(w)) widenToChoices(box);
        rows[w->y()].push_back({w, captions.value(w)});
    }
    int reach = 0;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(),
                  [](const Field& a, const Field& b) { return a.box->x() < b.box->x(); });
        int shift = 0;
        int end = -1000000;
        int boxEnd = -1000000;  // the previous box's right edge, its caption aside
        for (const Field& f : row) {
            int left = f.box->x() + shift;
            const int start = f.caption ? std::min(left, f.caption->x() + shift) : left;
            // A button without a caption stays beside the box before it,
            // under that box's longer caption; what follows clears both.
            const bool besideBox = !f.caption && qobject_cast<QAbstractButton*>(f.box);
            const int clear = besideBox ? boxEnd + 2 : end + gap;
            if (clear > start) {
                shift += clear - start;
                left += clear - start;
            }
            if (shift > 0) {
                f.box->move(f.box->x() + shift, f.box->y());
                if (f.caption) f.caption->move(f.caption->x() + shift, f.caption->y());
            }
            const int captionEnd =
                f.caption ? f.caption->x() + captionWidth(f.caption) + kCaptionPad : 0;
            end = std::max({end, left + f.box->width(), captionEnd});
            boxEnd = left + f.box->width();
            // The design's caption boxes run on past their words, over the
            // next field's caption: each keeps the room its words take.
            if (f.caption && !(f.caption->alignment() & (Qt::AlignRight | Qt::AlignHCenter)))
                f.caption->resize(captionWidth(f.caption) + kCaptionPad, f.caption->height());
        }
        reach = std::max(reach, end);
    }
    return reach;
}

}  // namespace

void spreadRowsByCaptions(QWidget* area, int gap) {
    if (!area) return;
    spreadRows(area, gap);
    // Frames from left to right, so that one moved along is laid out where
    // it then lies.
    std::vector<QWidget*> frames;
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !w->layout() && qobject_cast<QGroupBox*>(w)) frames.push_back(w);
    std::sort(frames.begin(), frames.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (QWidget* frame : frames) {
        const int reach = spreadRows(frame, gap);
        const int excess = reach + 2 * gap - frame->width();
        if (excess <= 0) continue;
        const QRect was = frame->geometry();
        frame->resize(frame->width() + excess, frame->height());
        for (QWidget* other : frames) {
            if (other == frame || other->x() < was.right()) continue;
            const bool sideBySide =
                other->y() <= was.bottom() && other->y() + other->height() > was.top();
            if (sideBySide) other->move(other->x() + excess, other->y());
        }
    }
    int right = 0;
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) right = std::max(right, w->geometry().right() + 1);
    if (right > area->width()) {
        if (area->minimumWidth() == area->maximumWidth())
            area->setFixedWidth(right);
        else
            area->resize(right, area->height());
    }
}

}  // namespace kx::runtime
