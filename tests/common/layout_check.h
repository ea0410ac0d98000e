#pragma once

// What a person sees wrong in a window as it opens, measured with the font
// the test runs with: a label's, button's, box's, group's or grid heading's
// text wider than the room its widget gives it, two visible controls lying
// over each other, a window larger than a 1280x720 screen. Each finding is
// one line naming the window's class, the widget and what is wrong; a table
// of findings that are by design is passed in, each with its reason.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kx::test::layout {

// A finding that is by design: the window's class (or "*"), a text the
// finding's line contains, and why it is no fault.
struct Exception {
    const char* window;
    const char* finding;
    const char* reason;
};

inline const QSize kScreen(1280, 720);

inline QString shownText(QString text, bool mnemonic) {
    if (mnemonic) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(u'\x01', u'&');
    }
    return text;
}

// The widest line of a text in the widget's font.
inline int textWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline QString describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
        name += u' ' + w->objectName();
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
    if (!text.isEmpty()) name += QStringLiteral(" \"") + text.left(40) + u'"';
    return name;
}

// Controls whose insides are their own business: the picker button in a
// date box, a combo's editor, a grid's cells and scroll bars.
inline bool closedControl(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QMdiArea*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QStatusBar*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// A control a person reads or uses, for the overlap check.
inline bool control(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QProgressBar*>(w);
}

// The room a widget's text has and the width the text needs, or {0, 0}
// where the widget shows no text of a measured kind.
struct Need {
    int room = 0;
    int needed = 0;
    QString what;
};

inline Need textNeed(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) return {};
        const int margins = 2 * l->margin() + std::max(0, l->indent());
        return {l->contentsRect().width() - margins,
                textWidth(fm, shownText(l->text(), l->buddy())), QStringLiteral("text")};
    }
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
        if (c->text().isEmpty()) return {};
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        return {c->width() - indicator, textWidth(fm, shownText(c->text(), true)),
                QStringLiteral("text")};
    }
    if (const auto* r = qobject_cast<const QRadioButton*>(w)) {
        if (r->text().isEmpty()) return {};
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                              style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return {r->width() - indicator, textWidth(fm, shownText(r->text(), true)),
                QStringLiteral("text")};
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return {};
        if (const auto* t = qobject_cast<const QToolButton*>(w);
            t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return {b->width() - frame - icon, textWidth(fm, shownText(b->text(), true)),
                QStringLiteral("text")};
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        // A long value (a folder, an address) scrolls in its box by design.
        if (e->text().isEmpty() || e->text().size() > 24 || e->echoMode() != QLineEdit::Normal)
            return {};
        const QMargins m = e->textMargins();
        const int frame =
            e->hasFrame() ? 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
        return {e->width() - frame - m.left() - m.right() - 4, fm.horizontalAdvance(e->text()),
                QStringLiteral("value")};
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->currentText().isEmpty() || c->currentText().size() > 24) return {};
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        return {field.width() - 2, fm.horizontalAdvance(c->currentText()), QStringLiteral("value")};
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        return {g->width() - 8, textWidth(fm, shownText(g->title(), true)),
                QStringLiteral("title")};
    }
    return {};
}

// Where a control's ink lies in its own coordinates: a label's text where
// its alignment puts it, any other control's whole box.
inline QRect inkRect(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w);
        l && !l->wordWrap() && !Qt::mightBeRichText(l->text()) && l->pixmap().isNull()) {
        const QRect room = l->contentsRect();
        const QString text = shownText(l->text(), l->buddy());
        const int width = std::min(room.width(), textWidth(l->fontMetrics(), text));
        const int lines = int(text.count(u'\n')) + 1;
        const int height = std::min(room.height(), lines * l->fontMetrics().height());
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        int x = room.left(), y = room.top();
        if (a & Qt::AlignRight)
            x = room.right() + 1 - width;
        else if (a & Qt::AlignHCenter)
            x = room.left() + (room.width() - width) / 2;
        if (a & Qt::AlignBottom)
            y = room.bottom() + 1 - height;
        else if (a & Qt::AlignVCenter)
            y = room.top() + (room.height() - height) / 2;
        return QRect(x, y, width, height);
    }
    return w->rect();
}

// The part of a widget the window shows, in the window's coordinates: its
// box cut by every parent's (a scrolled area shows only its viewport).
inline QRect shownRect(const QWidget* w, const QWidget* window, const QRect& own) {
    QRect r(w->mapTo(window, own.topLeft()), own.size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

inline void collect(QWidget* parent, std::vector<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisible()) continue;
        out.push_back(w);
        if (!closedControl(w)) collect(w, out);
    }
}

inline bool isAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

inline QStringList headingProblems(const QHeaderView* header, const QString& owner) {
    QStringList out;
    if (!header->isVisible() || !header->model()) return out;
    const QFontMetrics fm = header->fontMetrics();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
        const QString text =
            header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty()) continue;
        const int needed = textWidth(fm, text) + margin;
        if (header->sectionSize(section) + 1 < needed)
            out << owner + QStringLiteral(": heading \"%1\" is %2 px wide, its text needs %3")
                               .arg(text)
                               .arg(header->sectionSize(section))
                               .arg(needed);
    }
    return out;
}

// The cells of a grid's first rows whose texts are wider than their columns.
inline QStringList cellProblems(const QTableView* view, const QString& owner) {
    QStringList out;
    const QAbstractItemModel* model = view->model();
    if (!model) return out;
    const QFontMetrics fm = view->fontMetrics();
    const int rows = std::min(model->rowCount(), 20);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view->isColumnHidden(column) || view->columnWidth(column) <= 0) continue;
        for (int row = 0; row < rows; ++row) {
            if (view->isRowHidden(row)) continue;
            const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
            if (text.isEmpty() || text.size() > 40) continue;
            const int needed = textWidth(fm, text) + 4;
            if (view->columnWidth(column) < needed) {
                out << owner + QStringLiteral(": cell \"%1\" is %2 px wide, its text needs %3")
                                   .arg(text)
                                   .arg(view->columnWidth(column))
                                   .arg(needed);
                break;
            }
        }
    }
    return out;
}

// The findings of one window as it is shown.
inline QStringList problemsOf(QWidget& window) {
    QStringList out;
    const QString name = QString::fromLatin1(window.metaObject()->className());
    QWidget* framed = &window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) framed = sub;
    const QSize outer = framed->isWindow() ? framed->frameGeometry().size() : framed->size();
    if (outer.width() > kScreen.width() || outer.height() > kScreen.height())
        out << name + QStringLiteral(": the window is %1x%2, larger than the %3x%4 screen")
                          .arg(outer.width())
                          .arg(outer.height())
                          .arg(kScreen.width())
                          .arg(kScreen.height());
    if (framed->isWindow()) {
        if (const QScreen* screen = framed->screen();
            screen && !screen->availableGeometry().contains(framed->frameGeometry()))
            out << name + QStringLiteral(": the window reaches outside the screen");
    } else if (QWidget* area = framed->parentWidget();
               area && !area->rect().contains(framed->geometry())) {
        out << name + QStringLiteral(": the window reaches outside the work area");
    }

    std::vector<QWidget*> widgets;
    collect(&window, widgets);
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : widgets) {
        const Need need = textNeed(w);
        if (need.needed > 0 && need.room + 1 < need.needed)
            out << name + QStringLiteral(": ") + describe(w) +
                       QStringLiteral(" gives its %1 %2 px, it needs %3")
                           .arg(need.what)
                           .arg(need.room)
                           .arg(need.needed);
        if (const auto* table = qobject_cast<const QTableView*>(w)) {
            // A list squeezed to a row or two shows nothing of what it is for.
            // A totals strip made as high as its rows shows them all.
            const int row = table->verticalHeader()->defaultSectionSize();
            const bool allShown =
                table->model() && table->model()->rowCount() * row <= table->viewport()->height();
            const bool strip = table->maximumHeight() < QWIDGETSIZE_MAX && allShown;
            if (row > 0 && !strip && table->viewport()->height() < 3 * row)
                out << name + QStringLiteral(": ") + describe(w) +
                           QStringLiteral(" shows %1 rows")
                               .arg(double(table->viewport()->height()) / row, 0, 'f', 1);
        }
        if (const auto* table = qobject_cast<const QTableView*>(w))
            out << cellProblems(table, name + QStringLiteral(": ") + describe(w));
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            for (const QHeaderView* header : view->findChildren<QHeaderView*>())
                if (header->orientation() == Qt::Horizontal && header->parentWidget() == view)
                    out << headingProblems(header, name + QStringLiteral(": ") + describe(w));
        }
        if (control(w)) {
            const QRect shown = shownRect(w, &window, inkRect(w));
            if (!shown.isEmpty()) controls.emplace_back(w, shown);
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [a, ra] = controls[i];
            const auto& [b, rb] = controls[j];
            const QRect both = ra & rb;
            if (both.width() < 3 || both.height() < 3) continue;
            if (isAncestor(a, b) || isAncestor(b, a)) continue;
            out << name + QStringLiteral(": ") + describe(a) + QStringLiteral(" and ") +
                       describe(b) + QStringLiteral(" overlap");
        }
    return out;
}

// Captions whose widgets lie over another caption or control, measured by
// the widgets' whole boxes, not by their words' ink: a caption box running
// on past its words covers its neighbour's, and a click or a hint there
// reaches the wrong field. A window of hand-placed captions (laid out for
// another font) is checked with this besides problemsOf.
inline QStringList captionOverlaps(QWidget& window) {
    QStringList out;
    const QString name = QString::fromLatin1(window.metaObject()->className());
    std::vector<QWidget*> widgets;
    collect(&window, widgets);
    std::vector<std::pair<QWidget*, QRect>> boxes;
    for (QWidget* w : widgets)
        if (control(w)) boxes.emplace_back(w, shownRect(w, &window, w->rect()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto* caption = qobject_cast<const QLabel*>(boxes[i].first);
        if (!caption || !caption->buddy()) continue;
        for (size_t j = 0; j < boxes.size(); ++j) {
            QWidget* other = boxes[j].first;
            if (i == j || isAncestor(other, caption) || isAncestor(caption, other)) continue;
            // A pair of captions is told once.
            if (j < i && qobject_cast<const QLabel*>(other) &&
                qobject_cast<const QLabel*>(other)->buddy())
                continue;
            if ((boxes[i].second & boxes[j].second).isEmpty()) continue;
            out << name + QStringLiteral(": caption ") + describe(caption) +
                       QStringLiteral(" and ") + describe(other) + QStringLiteral(" overlap");
        }
    }
    return out;
}

// Controls a person cannot see whole without scrolling or maximising: each
// visible control's box cut by its parents (a scrolled area shows only its
// viewport) and by the work area the window lies in (an MDI area's
// viewport, else the screen) is smaller than the box.
inline QStringList hiddenParts(QWidget& window) {
    QStringList out;
    const QString name = QString::fromLatin1(window.metaObject()->className());
    QWidget* top = &window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) top = sub;
    QRect area(QPoint(0, 0), kScreen);
    QWidget* areaWidget = nullptr;
    if (!top->isWindow() && top->parentWidget()) {
        areaWidget = top->parentWidget();
        area = areaWidget->rect();
    }
    std::vector<QWidget*> widgets;
    collect(&window, widgets);
    for (QWidget* w : widgets) {
        if (!control(w) || qobject_cast<QGroupBox*>(w)) continue;
        QRect shown = shownRect(w, &window, w->rect());
        const QRect windowInArea =
            areaWidget ? QRect(window.mapTo(areaWidget, QPoint(0, 0)), window.size())
                       : QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect cut = area.translated(-windowInArea.topLeft());
        shown &= cut;
        if (shown.size() != w->size())
            out << name + QStringLiteral(": ") + describe(w) +
                       QStringLiteral(" shows %1x%2 of its %3x%4")
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(w->width())
                           .arg(w->height());
    }
    return out;
}

// The findings that are not in the table of those by design.
inline QStringList faults(const QStringList& findings, const QString& windowClass,
                          const std::vector<Exception>& byDesign) {
    QStringList out;
    for (const QString& finding : findings) {
        const bool excused = std::any_of(byDesign.begin(), byDesign.end(), [&](const Exception& e) {
            return (QLatin1String(e.window) == QLatin1String("*") ||
                    windowClass == QLatin1String(e.window)) &&
                   finding.contains(QString::fromUtf8(e.finding));
        });
        if (!excused) out << finding;
    }
    return out;
}

}  // namespace kx::test::layout
