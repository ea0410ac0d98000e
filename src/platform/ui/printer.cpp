#include "platform/ui/printer.h"

#include <QPrinter>

namespace kx::platform::ui {

QPrinter& currentPrinter() {
    // Made on first use, after the application object exists.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

}  // namespace kx::platform::ui
