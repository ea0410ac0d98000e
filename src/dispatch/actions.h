#pragma once

// The commands with steps of their own, one function each, grouped by
// concern into their files. The dispatcher calls them after the caption
// rules and the keyword tests have chosen the command.

#include "dispatch/command_call.h"

namespace kx::dispatch {

// Windows shown with what their row sets, and the window commands with a
// check, a choice or a mode of their own.
void runWindowRow(CommandCall& call);
void runWindowCommand(CommandCall& call);

// Company items and new company databases.
void runCompanyItem(CommandCall& call);
void runNewCompany(CommandCall& call);

// Maintenance of the current database, backup, password and printer.
void runMaintenanceCommand(CommandCall& call);

// The bookkeeping commands and the template company.
void runBookkeepingCommand(CommandCall& call);

// The edit command, the register-window route and the pay slip window.
void runEditCommand(CommandCall& call);
void runRegisterWindowRoute(CommandCall& call);
void runPaySlip(CommandCall& call);

}  // namespace kx::dispatch
