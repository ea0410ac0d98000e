#pragma once

namespace kx::admin::update {

// "frmUpdate" for the dispatcher (shown modally, unloaded when closed), and
// the shut-down's update check: the check on the window unseen and, when a
// newer version is offered and the user takes it, the install on the window
// shown.
void registerUpdateWindow();

// The shut-down's check on its own, for the hook and for tests.
void runShutdownUpdateCheck();

}  // namespace kx::admin::update
