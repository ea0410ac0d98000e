#include "core/placement.h"

#include "core/context.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/window_fit.h"
#include "platform/value.h"

#include <QHeaderView>
#include <QLabel>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace kx::core {

namespace {

// ---- grids ----------------------------------------------------------------

class TableViewColumns : public ColumnWidths {
  public:
    explicit TableViewColumns(QTableView* view) : view_(view) {}
    int columnCount() const override { return view_->horizontalHeader()->count(); }
    double columnWidth(int column) const override {
        return view_->columnWidth(column - 1) / unit();
    }
    void setColumnWidth(int column, double width) override {
        const int pixels = static_cast<int>(std::lround(width * unit()));
        // A saved narrow column is as narrow as it was saved.
        QHeaderView* header = view_->horizontalHeader();
        if (pixels > 0 && pixels < header->minimumSectionSize())
            header->setMinimumSectionSize(pixels);
        view_->setColumnWidth(column - 1, pixels);
    }
    void setColumnHidden(int column, bool hidden) override {
        view_->setColumnHidden(column - 1, hidden);
    }

  private:
    // A width unit is the width of one digit of the grid's font.
    double unit() const {
        return std::max(1, view_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    }
    QTableView* view_;
};

// A grid that implements the interface itself stays owned by its window.
class BorrowedColumns : public ColumnWidths {
  public:
    explicit BorrowedColumns(ColumnWidths* grid) : grid_(grid) {}
    int columnCount() const override { return grid_->columnCount(); }
    double columnWidth(int column) const override { return grid_->columnWidth(column); }
    void setColumnWidth(int column, double width) override { grid_->setColumnWidth(column, width); }
    void setColumnHidden(int column, bool hidden) override {
        grid_->setColumnHidden(column, hidden);
    }

  private:
    ColumnWidths* grid_;
};

// ---- the window -------------------------------------------------------------

QWidget* placed(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

// The visible area of the main window a child window lies in; none for a
// window of its own, or while the main window is not on screen.
std::optional<QSize> visibleArea(const QWidget* target) {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(target);
    const QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || !area->isVisible()) return std::nullopt;
    const QSize size = area->viewport()->size();
    if (size.isEmpty()) return std::nullopt;
    return size;
}

// The frame a window's title bar and borders add around it: known once the
// window has been on the screen, else the platform's usual one.
QMargins frameMargins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible())
        return handle->frameMargins();
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry(), inner = window->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    // Not yet shown: a platform that draws the frame itself knows it at once;
    // else room for a usual title bar and borders, so that they are on the
    // screen when it shows.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"minimal") return {};
    if (platform == u"offscreen") {
        const_cast<QWidget*>(window)->winId();
        if (const QWindow* handle = window->windowHandle()) return handle->frameMargins();
        return {};
    }
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {4, std::max(title, 20) + 4, 4, 4};
}

double twipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

long toTwips(int pixels, double perPixel) { return std::lround(pixels * perPixel); }
// Positions and sizes stay within what a window can take, whatever the
// file held.
int toPixels(long twips, double perPixel) {
    const double pixels = std::clamp(std::round(twips / perPixel), -1.0e9, 1.0e9);
    return static_cast<int>(pixels);
}

QString sectionName(const QString& section) {
    QString name = TiedostonimiPolusta(section);
    if (name.endsWith(u']') && !name.startsWith(u'[')) name.prepend(u'[');
    return name;
}

bool isFixedSize(const QWidget* window) {
    if (window->objectName() == u"MDIForm1") return false;
    return window->minimumSize() == window->maximumSize() ||
           window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

int stateOf(const QWidget* target) {
    const Qt::WindowStates state = target->windowState();
    if (state.testFlag(Qt::WindowMinimized)) return 1;
    if (state.testFlag(Qt::WindowMaximized)) return 2;
    return 0;
}

QString labelCaption(const QObject* label) {
    if (const auto* l = qobject_cast<const QLabel*>(label)) return l->text();
    return label ? label->property("text").toString() : QString();
}

QString labelTag(const QObject* label) {
    return label ? label->property("tag").toString() : QString();
}

QString readValue(const QString& section, const QString& key, const QString& defaultValue = {}) {
    QString path = IkkunaTiedosto;
    QString name = section;
    return LueAsetus(path, name, key, defaultValue);
}

// A whole number of the window file, read with the key's default. What is
// not a number counts as 0, as ever; a number no window could have (beyond a
// billion twips, or one that is no finite number) gives the default.
long placementNumber(const QString& section, const QString& key, long defaultValue) {
    const double number = leadingNumber(readValue(section, key, QString::number(defaultValue)));
    const std::optional<std::int64_t> whole = platform::roundedWholeNumber(number);
    if (!whole || *whole < -1000000000 || *whole > 1000000000) return defaultValue;
    return static_cast<long>(*whole);
}

// The size and place a window last had in its normal state, kept while it
// is maximised or minimised: a maximised window saved none, and opened
// maximised again it had no normal size of its own to be restored to (a
// child window came back as a sliver, which was then saved).
constexpr char kNormalGeometry[] = "kxNormalGeometry";

class NormalGeometryWatch : public QObject {
  public:
    explicit NormalGeometryWatch(QWidget* watched) : QObject(watched) {
        setObjectName(QStringLiteral("kxNormalGeometryWatch"));
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            rememberNormalGeometry(static_cast<QWidget*>(watched));
        return false;
    }
    static void rememberNormalGeometry(QWidget* w) {
        if (stateOf(w) == 0 && !w->isFullScreen())
            w->setProperty(kNormalGeometry, QRect(w->pos(), w->size()));
    }
};

void watchNormalGeometry(QWidget* target) {
    if (!target->findChild<QObject*>(QStringLiteral("kxNormalGeometryWatch"),
                                     Qt::FindDirectChildrenOnly))
        new NormalGeometryWatch(target);
}

// Runs one step of the restore; whatever goes wrong leaves the window as the
// step found it and the next step runs.
template <typename Step>
void skipOnError(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Applies a saved list of widths from its second item on; with hideZero a
// column of width 0 is hidden and the others shown.
void applyWidths(const QString& list, ColumnWidths& grid, bool hideZero) {
    QString text = list;
    QString separator = QStringLiteral(" ");
    QStringList parts;
    JaaOsiin(text, separator, parts);
    for (int c = 2; c <= upperBound(parts) && c <= grid.columnCount(); ++c) {
        const QString item = parts[c].trimmed();
        // The list is ours: an item that is no number was not written by the
        // program and changes nothing.
        if (item.isEmpty() || !(item[0].isDigit() || item[0] == u'.' || item[0] == u'+')) continue;
        const double width = leadingNumber(item);
        if (width < 0 || width >= 60) continue;
        grid.setColumnWidth(c, width);
        if (hideZero) grid.setColumnHidden(c, width == 0);
    }
}

QString widthList(const ColumnWidths& grid) {
    QStringList widths;
    for (int c = 1; c <= grid.columnCount(); ++c) widths << columnWidthText(grid.columnWidth(c));
    return widths.join(u' ');
}

}  // namespace

QString columnWidthText(double width) {
    QString text = QString::number(width, 'f', 2);  // the C locale's form, always
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        const bool point = text.endsWith(u'.');
        text.chop(1);
        if (point) break;
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

std::unique_ptr<ColumnWidths> gridColumns(QWidget* window, const QString& gridName) {
    if (!window) return nullptr;
    QObject* child = window->findChild<QObject*>(gridName);
    if (!child) return nullptr;
    if (auto* own = dynamic_cast<ColumnWidths*>(child))
        return std::make_unique<BorrowedColumns>(own);
    if (auto* view = qobject_cast<QTableView*>(child))
        return std::make_unique<TableViewColumns>(view);
    return nullptr;
}

void fitIntoWorkArea(QWidget* window) {
    if (!window) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(placed(window));
    if (!sub) sub = qobject_cast<QMdiSubWindow*>(window);
    if (!sub || sub->isMinimized() || sub->isMaximized()) return;
    const std::optional<QSize> room = visibleArea(sub);
    if (!room) return;
    // A window whose fields need more than the area has shows them scrolled.
    if (QWidget* inner = sub->widget()) {
        const QSize needed = neededSize(inner);
        if ((needed.width() > room->width() || needed.height() > room->height()) &&
            showThroughScrollArea(inner)) {
            sub->setMinimumSize(0, 0);
            sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    QSize size = sub->size();
    int lacking = 0, lackingHeight = 0;
    const bool restored =
        sub->property(kSizeRestoredProperty).toBool() ||
        (sub->widget() && sub->widget()->property(kSizeRestoredProperty).toBool());
    if (QWidget* inner = sub->widget(); inner && !restored) {
        const QSize lack = sizeLackingForContent(inner);
        lacking = lack.width();
        lackingHeight = lack.height();
    }
    if (lacking > 0) size.setWidth(size.width() + lacking);
    if (lackingHeight > 0) size.setHeight(size.height() + lackingHeight);
    size = size.expandedTo(sub->minimumSizeHint().boundedTo(*room)).boundedTo(*room);
    const int left = std::clamp(sub->x(), 0, std::max(0, room->width() - size.width()));
    const int top = std::clamp(sub->y(), 0, std::max(0, room->height() - size.height()));
    if (size != sub->size()) sub->resize(size);
    if (QPoint(left, top) != sub->pos()) sub->move(left, top);
}

void LueIkkunanSijainti(const QString& section, QWidget* window) {
    if (!window) return;
    SetSpreadDecimalChars(window);
    const QString name = sectionName(section);
    if (name.isEmpty()) return;

    QWidget* target = placed(window);
    const double perPixel = twipsPerPixel(target);
    const bool fixed = isFixedSize(window);
    // A window of its own whose fields need more than its screen's free
    // area shows them through a scroll area, so that the size restored
    // below can keep it on the screen.
    if (target->isWindow() && !fixed) {
        if (const QScreen* screen = target->screen()) {
            const QMargins frame = frameMargins(target);
            const QSize free = screen->availableGeometry().size() -
                               QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
            const QSize needed = neededSize(target);
            if (needed.width() > free.width() || needed.height() > free.height())
                showThroughScrollArea(target);
        }
    }

    long state = 0, width = 0, height = 0, left = 0, top = 0;
    skipOnError([&] { state = placementNumber(name, QStringLiteral("WindowState"), 0); });
    skipOnError([&] { width = placementNumber(name, QStringLiteral("WindowWidth"), 12000); });
    skipOnError([&] { height = placementNumber(name, QStringLiteral("WindowHeight"), 8000); });
    skipOnError([&] { left = placementNumber(name, QStringLiteral("WindowLeft"), 0); });
    skipOnError([&] { top = placementNumber(name, QStringLiteral("WindowTop"), 0); });

    if (state < 0 || state > 2) state = 0;

    const bool sizedBefore = !readValue(name, QStringLiteral("WindowWidth")).isEmpty() ||
                             !readValue(name, QStringLiteral("WindowHeight")).isEmpty();
    const bool placedBefore = !readValue(name, QStringLiteral("WindowLeft")).isEmpty() ||
                              !readValue(name, QStringLiteral("WindowTop")).isEmpty();
    // The main window's first start fills its screen's free area; after
    // that it opens as large as it was left.
    const bool mainWindow = target->isWindow() && window->objectName() == u"MDIForm1";
    if (mainWindow && !sizedBefore) {
        if (const QScreen* s = target->screen()) {
            width = toTwips(s->availableGeometry().width(), perPixel);
            height = toTwips(s->availableGeometry().height(), perPixel);
        }
    }
    // A window opened for the first time keeps the size it was made for
    // when that is larger than the default: the default would squeeze its
    // fields below their text.
    if (readValue(name, QStringLiteral("WindowWidth")).isEmpty())
        width = std::max(width, toTwips(target->width(), perPixel));
    if (readValue(name, QStringLiteral("WindowHeight")).isEmpty())
        height = std::max(height, toTwips(target->height(), perPixel));
    // No size, saved or default, is smaller than what the window's layout
    // needs to show its fields whole.
    if (!fixed) {
        const QSize least = target->minimumSizeHint().expandedTo(target->minimumSize());
        if (least.isValid()) {
            width = std::max(width, toTwips(least.width(), perPixel));
            height = std::max(height, toTwips(least.height(), perPixel));
        }
    }

    // Size and place are kept within a room of twips; the edges stay where
    // a window of the edge size would still fit.
    const auto keepWithin = [&](QSize room, long edgeWidth, long edgeHeight) {
        const long roomWidth = toTwips(room.width(), perPixel);
        const long roomHeight = toTwips(room.height(), perPixel);
        width = std::min(width, roomWidth);
        height = std::min(height, roomHeight);
        left = std::max(0L, std::min(left, roomWidth - (edgeWidth < 0 ? width : edgeWidth)));
        top = std::max(0L, std::min(top, roomHeight - (edgeHeight < 0 ? height : edgeHeight)));
    };
    // A window of its own is kept inside the screen's free area (without the
    // desktop's panels) with its frame: the title bar stays on the screen.
    QPoint origin;
    const QScreen* screen = target->isWindow() ? target->screen() : nullptr;
    if (screen) {
        // A window's place is that of its frame, its size that of what is
        // inside the frame: the frame's breadth is taken off the room.
        const QMargins frame = frameMargins(target);
        const QRect available = screen->availableGeometry();
        const QSize free(available.width() - frame.left() - frame.right(),
                         available.height() - frame.top() - frame.bottom());
        origin = available.topLeft() - screen->geometry().topLeft();
        keepWithin(free, toTwips(target->width(), perPixel), toTwips(target->height(), perPixel));
        // Within the free area the window's whole size counts, not only the
        // size it had before the restore.
        keepWithin(free, -1, -1);
    } else if (const QScreen* s = target->screen()) {
        keepWithin(s->geometry().size(), toTwips(target->width(), perPixel),
                   toTwips(target->height(), perPixel));
    }
    // A window inside the main window is kept inside its visible area, with
    // the size it gets here: a place saved on a larger screen or main window
    // would otherwise put it partly or wholly out of sight.
    if (const std::optional<QSize> area = visibleArea(target)) keepWithin(*area, -1, -1);

    // The normal size and place are given also to a window that opens
    // maximised or minimised: its restore goes back to them.
    {
        const QPoint place = origin + QPoint(toPixels(left, perPixel), toPixels(top, perPixel));
        // A window of its own never placed before is not put in the
        // screen's corner over the main window's menus: it opens where the
        // screen fitting puts it, over the middle of the main window.
        const bool move = placedBefore || !target->isWindow() || mainWindow;
        if (fixed) {
            if (move) moveWindowFrame(target, place);
        } else if (width > 0 && height > 0) {
            if (move) moveWindowFrame(target, place);
            target->resize(toPixels(width, perPixel), toPixels(height, perPixel));
            if (sizedBefore) target->setProperty(kSizeRestoredProperty, true);
        }
    }
    Qt::WindowStates states =
        target->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == 1) states |= Qt::WindowMinimized;
    if (state == 2) states |= Qt::WindowMaximized;
    NormalGeometryWatch::rememberNormalGeometry(target);
    target->setWindowState(states);
    watchNormalGeometry(target);

    skipOnError([&] {
        std::unique_ptr<ColumnWidths> grid = gridColumns(window, QStringLiteral("Grid1"));
        if (!grid) return;
        const QObject* label =
            window->findChild<QObject*>(QStringLiteral("lblGridColWidthChanged"));
        QString list = readValue(name, QStringLiteral("Grid1ColWidth") + labelTag(label));
        if (list.isEmpty()) list = readValue(name, QStringLiteral("Grid1ColWidth"));
        applyWidths(list, *grid, false);
    });

    if (window->objectName().toUpper() == u"KIRJAUS_TILIOTE") {
        skipOnError([&] {
            std::unique_ptr<ColumnWidths> grid = gridColumns(window, QStringLiteral("Spread1"));
            if (!grid) return;
            applyWidths(readValue(name, QStringLiteral("Grid1ColWidth")), *grid, true);
        });
    }
}

void TallennaIkkunanSijainti(const QString& section, QWidget* window) {
    if (!window) return;
    const QString name = sectionName(section);
    if (name.isEmpty()) return;

    QWidget* target = placed(window);
    const double perPixel = twipsPerPixel(target);
    const int state = stateOf(target);
    TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("WindowState"), QString::number(state));
    // A maximised or minimised window saves the normal size and place it
    // was last seen in; without one the file's stay.
    const QRect normal = state == 0 ? QRect(target->pos(), target->size())
                                    : target->property(kNormalGeometry).toRect();
    if (state == 0 || normal.isValid()) {
        TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("WindowWidth"),
                       QString::number(toTwips(normal.width(), perPixel)));
        TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("WindowHeight"),
                       QString::number(toTwips(normal.height(), perPixel)));
        TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("WindowLeft"),
                       QString::number(toTwips(normal.x(), perPixel)));
        TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("WindowTop"),
                       QString::number(toTwips(normal.y(), perPixel)));
    }

    const QString windowName = window->objectName().toUpper();
    if (windowName == u"MAIN_SUB") {
        const QObject* label =
            window->findChild<QObject*>(QStringLiteral("lblGridColWidthChanged"));
        std::unique_ptr<ColumnWidths> grid = gridColumns(window, QStringLiteral("Grid1"));
        if (label && grid && labelCaption(label) == u"True") {
            const QObject* setup = window->findChild<QObject*>(QStringLiteral("lblDBSetup"));
            const QString gridSection = sectionName(labelCaption(setup));
            if (!gridSection.isEmpty())
                TallennaAsetus(IkkunaTiedosto, gridSection,
                               QStringLiteral("Grid1ColWidth") + labelTag(label), widthList(*grid));
        }
    }
    if (windowName == u"KIRJAUS_TILIOTE") {
        if (std::unique_ptr<ColumnWidths> grid = gridColumns(window, QStringLiteral("Spread1")))
            TallennaAsetus(IkkunaTiedosto, name, QStringLiteral("Grid1ColWidth"), widthList(*grid));
    }
}

}  // namespace kx::core
