// kx4700: the program. The launcher and the start-up sequence live in the
// shell; main installs the command dispatcher and hands over.

#include "app/program_openers.h"
#include "core/version.h"
#include "dispatch/dispatcher.h"
#include "shell/app_menu.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // "--version" alone prints the version and ends, without a window: the
    // program update runs a staged executable so to see that it is the
    // version it was offered.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", kx::core::programVersion().toUtf8().constData());
        return 0;
    }
    kx::dispatch::installDispatcher();
    kx::app::registerProgramOpeners();
    return kx::shell::runProgram(argc, argv);
}
