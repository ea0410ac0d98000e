#include "core/window_fit.h"

#include "platform/ui/title_width.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace kx::core {

namespace {

constexpr const char* kScrolled = "kxShownThroughScrollArea";
constexpr const char* kScreenFitted = "kxScreenFitted";

// The frame the title bar and borders add: known once the window is on the
// screen, else room for a usual one, so that the title bar stays in sight.
QMargins frameOf(QWidget* window) {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"minimal") return {};
    // A platform that draws the frame itself knows it before the showing.
    if (platform == u"offscreen") window->winId();
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull() || platform == u"offscreen") return known;
    }
    // The desktop frames the program's windows alike: one already on the
    // screen (the main window) tells the frame this one will get.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        const QWindow* other = shown == window ? nullptr : shown->windowHandle();
        if (other && other->isVisible() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {4, std::max(title, 20) + 4, 4, 4};
}

// Made on the screen's side, not yet shown, and the desktop not yet asked
// for its frame: Qt then moves the window's inside, not its frame.
bool frameNotYetKnown(const QWidget* window) {
    const QWindow* handle = window->isWindow() ? window->windowHandle() : nullptr;
    return handle && !handle->isVisible() && window->testAttribute(Qt::WA_WState_Created) &&
           window->frameGeometry().topLeft() == window->geometry().topLeft() &&
           !(window->windowFlags() & Qt::FramelessWindowHint) &&
           QGuiApplication::platformName() != u"minimal";
}

bool leftAsItIs(const QWidget* window, const QWidget* over) {
    if (!window->isWindow() || window == over) return true;
    if (qobject_cast<const QMenu*>(window) || qobject_cast<const QMainWindow*>(window)) return true;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        type == Qt::Desktop || type == Qt::Drawer)
        return true;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return true;
    // A file dialog of the desktop, a print dialog: the platform places them.
    return window->inherits("QFileDialog") || window->inherits("QPrintDialog") ||
           window->inherits("QPageSetupDialog") || window->inherits("QMessageBox");
}

// A window of its own made without a parent, or with one that is not on
// the screen (a hidden helper), was a window of the desktop's alone: when a
// message over the main window closed, or another window, the desktop
// brought the main window over it. Owned by the main window, it stays in
// front of it. One whose owner shows keeps its owner.
void keepInFrontOf(QWidget* window, QWidget* mainWindow) {
    if (!mainWindow || window == mainWindow) return;
    if (qobject_cast<const QMenu*>(window) || qobject_cast<const QMainWindow*>(window)) return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return;
    QWindow* handle = window->windowHandle();
    QWindow* main = mainWindow->windowHandle();
    if (!handle || !main || handle == main) return;
    const QWindow* owner = handle->transientParent();
    if (!owner || !owner->isVisible()) handle->setTransientParent(main);
}

bool isOwnWindow(const QWidget* window, const QWidget* mainWindow) {
    if (!window->isWindow() || window == mainWindow) return false;
    if (qobject_cast<const QMenu*>(window) || qobject_cast<const QMainWindow*>(window))
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop;
}

class ScreenFitter : public QObject {
  public:
    explicit ScreenFitter(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::Hide) {
            broughtBack(static_cast<QWidget*>(watched));
            return false;
        }
        if (event->type() != QEvent::Show) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        // Every showing: a window whose flags changed since was made anew
        // on the screen's side, without its owner.
        keepInFrontOf(w, main_);
        if (isOwnWindow(w, main_)) {
            shown_.removeAll(w);
            shown_.append(w);
        }
        if (w->property(kScreenFitted).toBool()) return false;
        w->setProperty(kScreenFitted, true);
        fitIntoScreen(w, main_);
        return false;
    }

  private:
    // A message or a dialog that closes hands the focus to the window it was
    // made over, which the desktop then brings to the front: the main
    // window, mostly, though the window the user worked in was another
    // (a message asked while a window of its own was still coming up was
    // made over the main window). The window of its own that asked, or
    // else the one shown last and still open, comes back to the front
    // instead, unless the answer opened a window of its own.
    void broughtBack(QWidget* hidden) {
        if (!hidden->isWindow()) return;
        const bool wasOwn = shown_.removeAll(hidden) > 0;
        shown_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        if (!wasOwn && !qobject_cast<QDialog*>(hidden)) return;
        if (shown_.isEmpty() || QApplication::activeModalWidget()) return;
        // A question asked by a window of its own gives the front back to
        // that window, though another was shown after it.
        const QWidget* asker = hidden->parentWidget() ? hidden->parentWidget()->window() : nullptr;
        QPointer<QWidget> front = shown_.last();
        for (const QPointer<QWidget>& w : shown_)
            if (w == asker) front = w;
        // A window the answer opened comes after it: that one is in front.
        const QPointer<QWidget> lastThen = shown_.last();
        const QPointer<ScreenFitter> self(this);
        QTimer::singleShot(0, front, [front, lastThen, self] {
            if (!front || !front->isVisible() || front->isMinimized()) return;
            if (QApplication::activeModalWidget() || !self) return;
            self->shown_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
            if (self->shown_.isEmpty() || self->shown_.last() != lastThen) return;
            front->raise();
            front->activateWindow();
        });
    }

    QPointer<QWidget> main_;
    QList<QPointer<QWidget>> shown_;
};

}  // namespace

void moveWindowFrame(QWidget* window, const QPoint& frameTopLeft) {
    // Qt moves a window by its frame when it knows the frame's breadth, or
    // when the window does not exist on the screen's side yet. In between a
    // move places the inside: the frame's breadth is added then, as the
    // desktop frames the program's other windows, so that the title bar
    // comes to the point.
    if (frameNotYetKnown(window)) {
        const QMargins frame = frameOf(window);
        window->move(frameTopLeft + QPoint(frame.left(), frame.top()));
        return;
    }
    window->move(frameTopLeft);
}

namespace {

// Whether a layout of the widget's parent, or one nested in it, holds it.
bool laidOut(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout()) return false;
    const std::function<bool(const QLayout*)> holds = [&](const QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == w) return true;
            if (const QLayout* inner = item->layout(); inner && holds(inner)) return true;
        }
        return false;
    };
    return holds(parent->layout());
}

}  // namespace

QSize sizeLackingForContent(QWidget* inner) {
    // What the widest grid lacks to show all its visible columns, and room
    // for its vertical scroll bar when it has more rows than it shows.
    int lacking = 0;
    for (QTableView* table : inner->findChildren<QTableView*>()) {
        if (!table->isVisibleTo(inner)) continue;
        const int columns = table->horizontalHeader()->length();
        if (columns <= 0) continue;
        int shown = table->viewport()->width();
        if (!table->verticalScrollBar()->isVisibleTo(table))
            shown -= table->verticalScrollBar()->sizeHint().width();
        lacking = std::max(lacking, columns - shown);
    }
    // What the form's own fields lack: a field placed past the window's right
    // or lower edge, or a scrolled design larger than its view, would be cut
    // off where a user cannot see that it is there.
    int lackingHeight = 0;
    const auto inScrolledArea = [inner](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != inner; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
        return false;
    };
    int right = 0, bottom = 0;
    for (QWidget* w : inner->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(inner) || inScrolledArea(w)) continue;
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            lacking = std::max(lacking, area->widget()->width() - area->viewport()->width());
            lackingHeight =
                std::max(lackingHeight, area->widget()->height() - area->viewport()->height());
            continue;
        }
        const QRect at(w->mapTo(inner, QPoint(0, 0)), w->size());
        // A widget that a layout places, or a band across the whole window
        // (its toolbar, the frame that holds its fields), is sized by the
        // window itself: it grows as the window does, so it never lacks
        // room, and counting it would widen the window at every opening.
        // The fields placed inside such a band are counted.
        if (laidOut(w) || (at.left() <= 0 && at.right() + 1 >= inner->width())) continue;
        right = std::max(right, at.right() + 1);
        bottom = std::max(bottom, at.bottom() + 1);
    }
    // A field that ends at the very edge looks cut off too: a small margin
    // stays beside it, as the form's left edge has.
    constexpr int margin = 6;
    if (right > 0) lacking = std::max(lacking, right + margin - inner->width());
    if (bottom > 0) lackingHeight = std::max(lackingHeight, bottom + margin - inner->height());
    // A list squeezed to a row or two gets the height for a few.
    lackingHeight = std::max(lackingHeight, heightLackingForRows(inner, kListRowsShown));
    return {std::max(lacking, 0), std::max(lackingHeight, 0)};
}

int heightLackingForRows(const QWidget* window, int rows) {
    int lacking = 0;
    for (const QTableView* table : window->findChildren<QTableView*>()) {
        if (!table->isVisibleTo(window) || table->maximumHeight() < QWIDGETSIZE_MAX) continue;
        const QSizePolicy::Policy policy = table->sizePolicy().verticalPolicy();
        if (!(policy & QSizePolicy::GrowFlag)) continue;
        const int row = table->verticalHeader()->defaultSectionSize();
        const int shown = table->viewport()->height();
        if (row > 0 && shown < rows * row) lacking = std::max(lacking, rows * row - shown);
    }
    return lacking;
}

QSize neededSize(const QWidget* window) {
    QSize least = window->minimumSize();
    if (const QLayout* layout = window->layout())
        least = least.expandedTo(layout->totalMinimumSize());
    return least.expandedTo(window->minimumSizeHint());
}

bool showThroughScrollArea(QWidget* window) {
    if (!window || window->property(kScrolled).toBool()) return false;
    if (qobject_cast<QMainWindow*>(window) || qobject_cast<QScrollArea*>(window)) return false;
    QLayout* layout = window->layout();
    QList<QWidget*> loose;
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) loose << w;
    if (!layout && loose.isEmpty()) return false;
    window->setProperty(kScrolled, true);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("kxScrolledContent"));
    if (layout) {
        // The layout takes the widgets it arranges with it.
        content->setLayout(layout);
    } else {
        // Fields placed by hand keep their places; the content is as large
        // as they reach.
        QRect reach;
        for (QWidget* w : loose) reach |= w->geometry();
        content->setMinimumSize(reach.right() + 1, reach.bottom() + 1);
    }
    for (QWidget* w : loose) {
        if (w->parentWidget() != window) continue;
        const QRect at = w->geometry();
        const bool hidden = w->isHidden();
        w->setParent(content);
        w->setGeometry(at);
        w->setVisible(!hidden);
    }
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("kxScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The window may now be smaller than its fields; the scroll area shows them.
    window->setMinimumSize(
        QSize(std::min(window->minimumWidth(), 240), std::min(window->minimumHeight(), 160)));
    scroll->show();
    content->show();
    return true;
}

void fitIntoScreen(QWidget* window, const QWidget* over) {
    if (!window || leftAsItIs(window, over)) return;
    const QScreen* screen = over && over->isVisible() ? over->screen() : window->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize free(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    if (free.isEmpty()) return;

    // The desktop elides a title wider than its window.
    platform::ui::widenForTitle(window);
    const QSize needed = neededSize(window);
    if (needed.width() > free.width() || needed.height() > free.height()) {
        showThroughScrollArea(window);
        if (window->maximumWidth() < QWIDGETSIZE_MAX || window->maximumHeight() < QWIDGETSIZE_MAX)
            window->setMaximumSize(window->maximumSize().boundedTo(free));
        if (window->minimumWidth() > free.width() || window->minimumHeight() > free.height())
            window->setMinimumSize(window->minimumSize().boundedTo(free));
    }
    QSize size = window->size();
    // A grid's columns, or fields placed past the right or lower edge, are
    // cut off where a user cannot see that they are there, and a list
    // squeezed to a row or two shows too little: the window grows by what
    // they lack, as far as the screen allows.
    const bool scrolled = window->property(kScrolled).toBool();
    const QSize lacking = window->property(kSizeRestoredProperty).toBool() ? QSize(0, 0)
                          : scrolled ? QSize(0, heightLackingForRows(window, kListRowsShown))
                                     : sizeLackingForContent(window);
    if (window->maximumHeight() >= QWIDGETSIZE_MAX) size.rheight() += lacking.height();
    if (window->maximumWidth() >= QWIDGETSIZE_MAX) size.rwidth() += lacking.width();
    size = size.boundedTo(free);
    if (size != window->size()) window->resize(size);

    // Where the program did not place the window, it comes over the middle
    // of the window it belongs to; wherever it is, it is kept on the screen.
    QPoint at = window->pos();
    if (!window->testAttribute(Qt::WA_Moved) && over && over->isVisible()) {
        const QRect on = over->frameGeometry();
        at = on.center() - QPoint((size.width() + frame.left() + frame.right()) / 2,
                                  (size.height() + frame.top() + frame.bottom()) / 2);
    }
    const int outerWidth = size.width() + frame.left() + frame.right();
    const int outerHeight = size.height() + frame.top() + frame.bottom();
    at.setX(std::clamp(at.x(), available.left(), available.right() + 1 - outerWidth));
    at.setY(std::clamp(at.y(), available.top(), available.bottom() + 1 - outerHeight));
    // A place given before the window was made was taken for its inside on
    // some desktops (the title bar then above it, a title bar higher at each
    // opening): the frame is put there again now that the window is made.
    if (at != window->pos() || frameNotYetKnown(window)) moveWindowFrame(window, at);
}

void fitEveryWindowIntoScreen(QWidget* mainWindow) {
    qApp->installEventFilter(new ScreenFitter(mainWindow));
}

}  // namespace kx::core
