#pragma once

#include "shell/shell_hooks.h"

#include <QString>

namespace kx::shell {

// Runs a menu command: the main window's menu items hand it their caption as
// shown and their tag; other windows name a caption (and what else their
// command needs). The dispatcher installed in shellHooks() runs it; without
// one every command is answered "Toimintaa ei ole määritelty." ("The
// selected action is undefined." in the English edition).
void SuoritaToiminto(const CommandArguments& arguments);
void SuoritaToiminto(const QString& otsikko);

// The answer to a command nobody can run.
void showUndefinedAction();

}  // namespace kx::shell
