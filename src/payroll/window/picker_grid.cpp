#include "payroll/window/picker_grid.h"

#include "platform/grid/spread_grid.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace kx::payroll {

void wirePickerGrid(platform::grid::SpreadGrid* grid, PickerActions actions) {
    platform::grid::GridEvents& ev = grid->events();
    ev.keyDown = [actions](platform::grid::KeyDownEvent& e) {
        if (e.keyCode == Qt::Key_Return || e.keyCode == Qt::Key_Enter) {
            e.keyCode = 0;
            actions.choose();
        } else if (e.keyCode == Qt::Key_Escape) {
            e.keyCode = 0;
            actions.cancel();
        }
    };
    ev.keyPress = [actions](platform::grid::KeyPressEvent& e) {
        if (e.charCode >= actions.firstSearchCharacter) actions.search(QString(QChar(e.charCode)));
        e.charCode = 0;
    };
    ev.doubleClick = [actions](const platform::grid::ClickEvent&) { actions.choose(); };
    ev.rightClick = [actions](const platform::grid::ClickEvent&) { actions.choose(); };
}

void fitPickerPanel(QDialog* dialog, platform::grid::SpreadGrid* grid) {
    constexpr int kEdge = 4;  // 60 twips
    if (QWidget* panel = dialog->findChild<QFrame*>(u"SSPanel1"_s)) {
        panel->resize(dialog->width() + kEdge, dialog->height() + kEdge / 2);
        grid->resize(std::max(0, panel->width() - kEdge), std::max(0, panel->height() - kEdge));
    }
}

void hidePicker(QDialog* dialog, QCloseEvent* event) {
    event->ignore();
    dialog->hide();
    dialog->done(QDialog::Rejected);
}

}  // namespace kx::payroll
