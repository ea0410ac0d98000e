#pragma once

#include <QString>
#include <optional>

namespace kx::runtime {

// In hosted remote-service mode (EtaPalvelu) the program runs on the
// service's server, and the user's own computer is reachable only through
// the remote-desktop client's drive redirection: every shared drive is a
// folder named by its letter below the client-drive root EtaAsemaPolku
// ("<root>/C/", "<root>/D/" ...). Whatever the user exports, saves or imports
// must lie there, never on the server. These routines are the one place where
// the windows check, convert and choose such paths.
//
// The user knows the own computer's paths by their drive letters, so a typed
// "C:\Aineisto" or "c:/Aineisto" stands for "<root>/C/Aineisto". Below the
// client-drive root letter case does not matter, as on the user's computer.

// The client-drive root, always ending with "/" (EtaAsemaPolku as set).
QString clientDriveRoot();

// The drive root of a letter: the client-drive root, the letter and "/". When
// the drive's folder exists in another letter case, in the case the file
// system has.
QString ownDriveRoot(const QString& letter);

// True for the letters the program's own drives can have, C to Z (any case).
bool isOwnDriveLetter(const QString& letter);

// The path as the file system spells it when it lies below the client-drive
// root: the root as EtaAsemaPolku has it, then every existing folder or file
// whose name differs only in letter case. Anything else unchanged.
QString resolveOwnDriveCase(const QString& path);

// The path in the program's form (client-drive root, drive letter, the rest
// with ".." and symbolic links resolved) when it lies on one of the user's own
// drives; nullopt when it does not: not below the root, no drive letter
// folder, or ".." or a symbolic link leading out of the drive. A trailing "/"
// is kept. Names that do not exist yet (a file about to be written) are
// judged by the folder they would be made in.
std::optional<QString> ownComputerPath(const QString& path);

// True when the path names an existing folder. One trailing "/" is ignored;
// below the client-drive root letter case does not matter.
bool KansioLoytyy(const QString& path);

// A local drive path typed by the user converted to the same drive of the own
// computer. Outside remote-service mode the path unchanged and the letter not
// set. An empty path gives the client-drive root. A path that begins with a
// letter C to Z (any case) gets the letter in upper case in driveLetter; when
// a ":" follows the letter, the path becomes the drive root and the rest, with
// "\" written as "/" ("c:\Aineisto" gives "<root>/C/Aineisto"); without the
// ":" it comes back unchanged. Any other path comes back unchanged with the
// character after the root's length as the letter ("<root>/d/x" gives "D").
QString OmanKoneenPolku(const QString& path, QString& driveLetter);

// Is an output file or folder name acceptable. Under remote desktop only a
// path on the user's own drives is (every type of file may be written there);
// outside it every name but the program's own file types (databases, form
// definitions, executables ...). Shows the reason when it answers False.
bool TarkistaTulostustiedosto(const QString& path);

// Checks a folder definition just before the caller writes into it. Outside
// remote-service mode: True, nothing changed. Under remote desktop the
// definition (the caller's text) is converted to the own computer: empty
// means drive C, a drive path is converted as by OmanKoneenPolku, an
// unreachable drive falls back to drive C, a definition ending with "/" gets
// "*" so that its folder part is the definition itself. driveRoot gets the
// drive root and folder the folder part (ending with "/"). Every failure is
// shown to the user and answers False.
bool TarkistaKansio(QString& definition, QString& driveRoot, QString& folder);

// The messages of these checks, as shown.
QString ownComputerOnlyMessage();
QString programFileTypeMessage();

}  // namespace kx::runtime
