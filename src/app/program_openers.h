#pragma once

namespace kx::app {

// Registers with the dispatcher every window and routine the program is
// built with, area by area, after installDispatcher. The program and the
// test that walks the shipped menus call this one list, so what a menu item
// reaches in the tests is what it reaches in the program.
void registerProgramOpeners();

}  // namespace kx::app
