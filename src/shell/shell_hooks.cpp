#include "shell/shell_hooks.h"

namespace kx::shell {

ShellHooks& shellHooks() {
    static ShellHooks hooks;
    return hooks;
}

void resetShellHooks() { shellHooks() = ShellHooks{}; }

}  // namespace kx::shell
