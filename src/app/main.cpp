// kx4700: the program. The launcher and the start-up sequence live in the
// shell; main only hands over.

#include "shell/app_menu.h"

int main(int argc, char** argv) { return kx::shell::runProgram(argc, argv); }
