#pragma once

namespace kx::admin {

// Installs the structure update in the core, and registers the repair by
// copy, the write-protection check, the maintenance window and the
// termination-reason update with the dispatcher, and the windows of the
// conversion to the server database.
void installDatabaseServices();

}  // namespace kx::admin
