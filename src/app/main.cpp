// kx4700: the program. The launcher and the start-up sequence live in the
// shell; main installs the command dispatcher and hands over.

#include "app/program_openers.h"
#include "dispatch/dispatcher.h"
#include "shell/app_menu.h"

int main(int argc, char** argv) {
    kx::dispatch::installDispatcher();
    kx::app::registerProgramOpeners();
    return kx::shell::runProgram(argc, argv);
}
