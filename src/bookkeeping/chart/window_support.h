#pragma once

// What the chart windows share: the question asked when a window with
// unsaved changes closes, the wait pointer of a long step, and the opening
// of a top-level window loaded anew.

#include "dispatch/openers.h"
#include "platform/datacontrol/data_control.h"

#include <QPointer>
#include <QWidget>

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

// "Tallennetaanko muutokset" (English "Do you want to save changes?") with
// Yes, No and Cancel; returns the button pressed.
int askToSaveChanges(bool english);

// A chart window's close while its grid holds an edit. A number the cell
// refused is told again and the close asks whether to close without
// saving: Yes closes with nothing saved or asked, No keeps the edit. Any
// other edit is ended and the window stays for a second close.
enum class CloseOverEdit { Stay, CloseWithoutSaving, GoOn };
CloseOverEdit closeOverEdit(platform::grid::SpreadGrid& grid, const QString& title);

// Binds the data control to the current company database of whatever kind
// (a file or a server connection, as AsetaDataYhteys sets it) and opens its
// rows with the values bound to the query's "?" marks, so that no code or
// key typed or stored ever stands in the SQL text. False when the database
// could not be opened; a failing query throws.
bool bindRows(platform::DataControl& data, const QString& sql,
              const QList<platform::Value>& parameters);

// The wait pointer for the life of the object.
class WaitPointer {
  public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// A new instance of W loaded (its Form_Load() returns false when the loading
// failed) and shown as a top-level window that is deleted when it closes; a
// failed loading unloads it again and says so in the result.
template <class W>
dispatch::OpenResult showLoaded(QPointer<W>& window) {
    dispatch::OpenResult result;
    delete window.data();  // closed, its deletion not yet run
    window = new W;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Form_Load()) {
        result.latausKeskeytetty = true;
        delete window.data();
        return result;
    }
    window->show();
    return result;
}

template <class W>
void closeWindow(QPointer<W>& window) {
    if (window) window->close();
}

}  // namespace kx::bookkeeping
