#include "platform/ui/title_width.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace kx::platform::ui {

int widthForTitle(const QString& title) {
    if (title.isEmpty()) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon at the left, minimise, maximise and close at the right, and
    // the title bar's own margins.
    const int buttons = 4 * std::max(metrics.height() + 8, 24);
    return metrics.horizontalAdvance(title) + buttons + 24;
}

void widenForTitle(QWidget* window) {
    if (!window) return;
    int wanted = widthForTitle(window->windowTitle());
    if (const QScreen* screen = window->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() - 16);
    wanted = std::min(wanted, window->maximumWidth());
    if (wanted <= 0 || window->property("kxWidenedForTitle").toInt() >= wanted) return;
    window->setProperty("kxWidenedForTitle", wanted);
    QLayout* layout = window->layout();
    auto* column = qobject_cast<QBoxLayout*>(layout);
    const bool acrossTheFoot = qobject_cast<QGridLayout*>(layout) ||
                               (column && (column->direction() == QBoxLayout::TopToBottom ||
                                           column->direction() == QBoxLayout::BottomToTop));
    // A window that takes its size from its layout (a message box, an input
    // box) would undo a minimum given to it: a spacer across the layout's
    // foot keeps the width instead. Any other keeps its layout as it is.
    const bool sizedByLayout =
        qobject_cast<QMessageBox*>(window) ||
        (layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
         layout->sizeConstraint() != QLayout::SetNoConstraint);
    if (acrossTheFoot && sizedByLayout) {
        auto* spacer = new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        else
            layout->addItem(spacer);
        layout->activate();
    }
    if (window->minimumWidth() < wanted) window->setMinimumWidth(wanted);
    if (window->isVisible() && window->width() < wanted) window->resize(wanted, window->height());
}

}  // namespace kx::platform::ui
