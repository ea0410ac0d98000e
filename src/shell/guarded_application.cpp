#include "shell/guarded_application.h"

#include "core/error_handler.h"
#include "platform/error.h"

namespace kx::shell {

bool deliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return true;
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace kx::shell
