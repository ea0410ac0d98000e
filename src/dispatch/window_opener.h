#pragma once

// The opener of a single-instance window of an area library: loaded (its
// Form_Load run) on first use, given what the request sets, and shown as a
// child of the main window unless the request only loads it. The window
// offers Form_Load(), tag() and setTag(); a main button Command1 takes the
// request's button caption.

#include "dispatch/openers.h"
#include "shell/MDIForm1.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace kx::dispatch {

template <class Window>
Opener windowOpener(QPointer<Window>& instance) {
    Opener opener;
    opener.open = [&instance](const OpenRequest& request) {
        // A window closed in the work area goes with its frame once the
        // event loop deletes them, which a loop of a window still open
        // (a modal one hidden, say) can hold off: until then the pointer
        // is set, and showing that window again showed nothing and said
        // nothing. A window whose frame the area no longer holds is gone.
        if (shell::MDIForm1* main = shell::MDIForm1::instance(); instance && main) {
            auto* frame = qobject_cast<QMdiSubWindow*>(instance->parentWidget());
            if (frame && !main->mdiArea->subWindowList().contains(frame)) instance.clear();
        }
        if (!instance) {
            instance = new Window;
            if (request.caption) instance->setWindowTitle(*request.caption);
            // A window to be shown lives in the main window's area from before
            // its load, so that the load restores the place the user left it
            // at inside the area (kept within the area's visible part).
            if (shell::MDIForm1* main = shell::MDIForm1::instance();
                main && request.show != ShowKind::Load)
                main->embedChildWindow(instance);
            instance->Form_Load();
        }
        if (request.caption) instance->setWindowTitle(*request.caption);
        if (request.tag) instance->setTag(*request.tag);
        if constexpr (requires { instance->Command1->setText(QString()); }) {
            if (request.buttonCaption) instance->Command1->setText(*request.buttonCaption);
        }
        if (request.show != ShowKind::Load) {
            shell::MDIForm1* main = shell::MDIForm1::instance();
            if (main && !instance->parentWidget())
                main->addChildWindow(instance);
            else if (instance->parentWidget())
                instance->parentWidget()->show();
            instance->show();
            instance->raise();
            // A window already open behind another comes to the front.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(instance->parentWidget()); frame && main)
                main->mdiArea->setActiveSubWindow(frame);
        }
        return OpenResult{instance->tag()};
    };
    opener.unload = [&instance] {
        if (!instance) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(instance->parentWidget()))
            sub->close();
        else
            instance->close();
    };
    return opener;
}

}  // namespace kx::dispatch
