#pragma once

// The opener of a window that the program keeps once: a modeless top-level
// window over the main window, made and loaded (Form_Load) on first use and
// again after it was closed. Window has Form_Load, tag and setTag.

#include "dispatch/openers.h"
#include "shell/MDIForm1.h"

#include <QPointer>

namespace kx::dispatch {

template <class Window>
Opener singleWindowOpener(QPointer<Window>& window) {
    Opener opener;
    opener.open = [&window](const OpenRequest& request) {
        if (!window || !window->isVisible()) {
            delete window.data();
            window = new Window(shell::MDIForm1::instance());
            window->setWindowFlag(Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
        }
        if (request.tag) window->setTag(*request.tag);
        if (request.show != ShowKind::Load) {
            window->show();
            window->raise();
        }
        return OpenResult{window->tag()};
    };
    opener.unload = [&window] {
        if (window) window->close();
    };
    return opener;
}

}  // namespace kx::dispatch
