#include "runtime/caption_rows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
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

// Lays the rows of one widget's fields out; returns how far right they reach.
int spreadRows(QWidget* holder, int gap) {
    QMap<QWidget*, QLabel*> captions;
    for (QLabel* label : holder->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (QWidget* buddy = label->buddy(); buddy && buddy->parentWidget() == holder &&
                                             label->y() < buddy->y() && !label->isHidden())
            captions.insert(buddy, label);
    QMap<int, std::vector<Field>> rows;
    for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        rows[w->y()].push_back({w, captions.value(w)});
    }
    int reach = 0;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(),
                  [](const Field& a, const Field& b) { return a.box->x() < b.box->x(); });
        int shift = 0;
        int end = -1000000;
        for (const Field& f : row) {
            int left = f.box->x() + shift;
            const int start = f.caption ? std::min(left, f.caption->x() + shift) : left;
            if (end + gap > start) {
                shift += end + gap - start;
                left += end + gap - start;
            }
            if (shift > 0) {
                f.box->move(f.box->x() + shift, f.box->y());
                if (f.caption) f.caption->move(f.caption->x() + shift, f.caption->y());
            }
            const int captionEnd =
                f.caption ? f.caption->x() + captionWidth(f.caption) + kCaptionPad : 0;
            end = std::max(left + f.box->width(), captionEnd);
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
