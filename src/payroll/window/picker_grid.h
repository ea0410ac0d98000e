#pragma once

// What the pay slip's list pickers (cost centres, pay types) share: the
// list's keys (Enter, a double click and the right button choose; Esc
// cancels; a typed character searches), the panel that fills the window, and
// the close box that hides the window instead of unloading it.

#include <QString>
#include <functional>

class QCloseEvent;
class QDialog;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll {

struct PickerActions {
    std::function<void()> choose;
    std::function<void()> cancel;
    std::function<void(const QString&)> search;
    int firstSearchCharacter = 33;  // characters below it are ignored
};
void wirePickerGrid(platform::grid::SpreadGrid* grid, PickerActions actions);

// The panel "SSPanel1" a little larger than the window, the list within its edge.
void fitPickerPanel(QDialog* dialog, platform::grid::SpreadGrid* grid);

// The close box: hidden, left loaded, the modal show returns.
void hidePicker(QDialog* dialog, QCloseEvent* event);

}  // namespace kx::payroll
