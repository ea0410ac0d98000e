#include "core/main_window_link.h"

namespace kx::core {

namespace {
MainWindowLink* g_mainWindow = nullptr;
}

MainWindowLink* mainWindowLink() { return g_mainWindow; }

void setMainWindowLink(MainWindowLink* window) { g_mainWindow = window; }

}  // namespace kx::core
