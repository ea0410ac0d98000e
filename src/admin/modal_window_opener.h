#pragma once

// The opener of an administration window that the dispatcher shows modally:
// loaded (its Form_Load run) on first use, shown modally and unloaded when
// it closes; loaded only, or shown without waiting, when the request says so.

#include "dispatch/openers.h"
#include "shell/MDIForm1.h"

#include <QPointer>
#include <functional>

namespace kx::admin {

template <class Window>
dispatch::Opener modalWindowOpener(QPointer<Window>& instance,
                                   std::function<QString(Window&)> resultTag) {
    dispatch::Opener opener;
    opener.open = [&instance, resultTag](const dispatch::OpenRequest& request) {
        if (!instance) {
            instance = new Window(shell::MDIForm1::instance());
            instance->Form_Load();
        }
        if (request.tag) instance->setTag(*request.tag);
        dispatch::OpenResult result{resultTag(*instance)};
        switch (request.show) {
            case dispatch::ShowKind::Modal:
                instance->exec();
                delete instance.data();
                break;
            case dispatch::ShowKind::Modeless:
                instance->show();
                instance->raise();
                break;
            case dispatch::ShowKind::Load:
            case dispatch::ShowKind::Run:
                break;
        }
        return result;
    };
    opener.unload = [&instance] {
        if (!instance) return;
        instance->close();
        delete instance.data();
    };
    return opener;
}

}  // namespace kx::admin
