#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kx::shell {

// The program's own windows besides the main window: the data windows in the
// main window's MDI area (as their sub-windows) and the top-level windows.
// Menus, tool tips and the like, the hidden definitions window
// "frmApplication" and the launcher "appMenu" are not among them.
QList<QWidget*> programWindows();

// Brings the first loaded window whose caption equals the text (letter case
// aside) to the front: hidden and shown again. False when none has it.
bool NaytaAvoinLomake(const QString& caption);

// Closes the data windows before an action that works on the whole
// database. Hidden windows are closed without asking; when a window is
// visible the user is asked first ("Jatketaanko?", OK or Cancel). True when
// no data window is left open; False after Cancel, when a window refused to
// close, or on any failure. The closed windows are deleted before it
// returns, so their database connections are closed by then.
bool SuljeTietoikkunat();

// Closes every program window (the shut-down); False when one stayed open.
bool closeProgramWindows();

}  // namespace kx::shell
