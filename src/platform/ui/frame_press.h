#pragma once

// Whether the focus a widget is losing has gone to the frame of the window
// it is in, as a press on the window's title bar or close button takes it:
// the widget is not being left, and its check must not take the press's
// release away from the button. A click on a part of the window's contents
// that takes no focus (a tool button) also gives the focus to the frame,
// but there the pointer is over the contents, and the widget is left.

#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>

namespace kx::platform::ui {

inline bool focusGoneToOwnFrame(const QWidget* leaving) {
    auto* frame = qobject_cast<QMdiSubWindow*>(QApplication::focusWidget());
    if (!frame || !leaving || !frame->isAncestorOf(leaving)) return false;
    const QWidget* contents = frame->widget();
    if (!contents) return true;
    const QPoint at = contents->mapFromGlobal(QCursor::pos());
    return !contents->rect().contains(at);
}

}  // namespace kx::platform::ui
