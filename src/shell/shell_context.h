#pragma once

#include <QString>

namespace kx::shell {

// The values the shell settles at start-up and the rest of the program reads
// (the folders, edition and program kind themselves are in core/context.h).
// Written on the window thread only.

// The name of the executable: the application of the per-user settings and
// the stem of the window file and the INI file.
inline constexpr char kExecutableName[] = "kx4700";

// The login name of the user running the program.
inline QString WindowsKayttaja;
// A customer user of the hosted remote service: the command line holds
// "-RDP-" and the fifth character of the user name is "_". Together with
// EtaPalvelu it limits the companies to those "usersdatabases.txt" opens.
inline bool PalveluKayttaja = false;
// The main menu text file; empty when a built-in English menu is in use.
inline QString ValikkoTiedosto;
// The menu text read and validated at start-up; ValikonOhje reads the
// command lines of a caption from it.
inline QString ValikkoTeksti;
// The number of dynamic menu items (the company items); the new-company
// command adds one.
inline int ValikkoRiveja = 0;
// The index picked from the main window's pop-up row menus; -1 nothing.
inline short RivivalikonValinta = -1;
// True when the switch file "DebugOptions.txt" is in the working folder.
inline bool DebugTila = false;
// The program update may run over a remote-service connection.
inline bool PaivitysEtayhteydella = false;

// Back to the values a fresh process starts with (for tests).
void resetShellContext();

}  // namespace kx::shell
