#pragma once

// SuoritaToiminto: the one procedure that runs every menu command. It
// settles the caption the command is known by, takes the command lines of
// that caption from the menu text (unless the caller hands them over),
// tells by its keywords which command they name and runs it, each step
// under the central error handler.

#include "shell/shell_hooks.h"

namespace kx::dispatch {

void SuoritaToiminto(const shell::CommandArguments& arguments);

// Makes SuoritaToiminto the shell's dispatcher and the record search's way
// to the register windows (at start-up).
void installDispatcher();

}  // namespace kx::dispatch
