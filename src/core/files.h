#pragma once

#include "platform/windows1252.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class QObject;

namespace kx::core {

// ---- the program's own text files ----------------------------------------
// Settings texts, the window file, INI files and whole-file reads and writes
// are Windows-1252 with CR LF. Readers also take LF line ends and UTF-8 with a
// byte-order mark.

// The one Windows-1252 codec of the platform, under the names core's
// callers use.
using kx::platform::decodeTextBytes;
using kx::platform::decodeWindows1252;
using kx::platform::encodeTextBytes;
using kx::platform::encodeWindows1252;
using kx::platform::fitsWindows1252;
// Every line feed that has no carriage return before it gets one.
QString withCrLf(const QString& text);

// Reads a text file: decoded, line ends made CR LF; at most maxChars
// characters of the file (all when negative). Throws kx::platform::Error
// (53 missing, 70 no access, 75 other failures) when it cannot be read.
QString readTextFile(const QString& path, qsizetype maxChars = -1);
// Writes the file anew with the text (line ends made CR LF). The text goes
// into a temporary file beside it that replaces the file only when complete,
// so a failure never leaves half a file. Throws kx::platform::Error (76 no
// such folder, 70 no access, 61 disk full, 75 other failures).
void writeTextFile(const QString& path, const QString& text);

// ---- files ------------------------------------------------------------------

// True when the file exists and is not empty. An empty file counts as
// missing and is deleted. Double quotes in the name are ignored. Permission
// denied while testing or deleting counts as existing. A folder is not a file.
bool TiedostoOlemassa(const QString& path);

// The whole file, cleaned at both ends; empty for an empty path or a missing
// file. Read errors go to the central error handler.
QString LueTiedosto(const QString& path);
// The file's first 120,000 characters, cleaned at both ends.
QString LueTiedostoRajattu(const QString& path);
inline constexpr qsizetype WholeFileReadLimit = 120000;

// Cleans the text at both ends (in the caller's variable too) and writes the
// file anew with it and CR LF; an empty text writes nothing and leaves an
// existing file as it is. The whole text is written, however long.
void KirjoitaTiedosto(const QString& path, QString& text);

// The name itself when it is free, otherwise stem_1.ext, stem_2.ext, ...
// Error 70 when the folder may not be searched (no name can be told free).
QString UusiTiedostonimi(const QString& fileName);

// Daily file names: name + yymmdd + ".1" ... ".9" (PaivanTiedostonimi) or
// ".01" ... ".99" (PaivanTiedostonimi99), the first one free; empty after the
// message when all are taken. A complete name (one with ".") that exists is
// deleted after the user agrees (OK), or gives the empty text (Cancel).
QString PaivanTiedostonimi(const QString& name, const QDate& today = QDate::currentDate());
QString PaivanTiedostonimi99(const QString& name, const QDate& today = QDate::currentDate());

// Puts the date stamp before the extension, replacing an earlier stamp or
// counter; an empty stamp removes it.
QString LisaaPaivaysTiedostonimeen(const QString& fileName, const QString& stamp);

// Gives a database file the program has just made or rebuilt the access of
// the file it is made like: the file it replaces, the folder's starter or the
// year before. Every user of a shared folder who could open that file can
// open this one. Without such a file, the access the system gives a new file.
// The owner can always read and write it; nothing is made executable.
void giveAccessOf(const QString& path, const QString& like);

// Packs the file into path + ".zip". True only when the archive was made; a
// failure is shown ("Error in Zip module ...") and answers False.
bool PakkaaTiedosto(const QString& path);

// ---- paths ----------------------------------------------------------------
// POSIX paths: "/" separates folders; folder values end with "/".

// The file-name part: what follows the last "/", of the path cleaned at both ends.
QString TiedostonimiPolusta(const QString& path);
// The name cleaned, without its last "." and what follows; a name without
// ".", or whose only "." is its first character, whole.
QString TiedostonimiIlmanPaatetta(const QString& fileName);
// What follows the last "." of the whole text; empty without ".".
QString TiedostonPaate(const QString& fileName);
// The folder part ending in "/"; a path ending in "/" gives its parent; a
// path without "/" gives the empty text.
QString KansioPolusta(const QString& path);
// The parent: one trailing "/" is kept; a path of fewer than two characters,
// and a path under the remote-desktop drive folder, come back unchanged; the
// parent of a folder directly under "/" is "/".
QString Ylakansio(const QString& path);
// A bare name completed with the program folder; a name with "/" or an empty
// one unchanged.
QString SovellusPolku(const QString& fileName);
// A bare name completed with the working folder (exactly one "/" between);
// a name with "/" or an empty one unchanged, as is a bare name while no
// working folder is set.
QString TyoPolku(const QString& fileName);

// The path itself when it exists; otherwise the file of its folder whose
// name differs only in letter case (definition files, report files and logos
// are named in any case by the texts that refer to them); otherwise the path
// unchanged.
QString resolveFileCase(const QString& path);

// ---- folders, documents, controls -----------------------------------------

// Does a file or folder exist: -1 yes, 0 no (or an empty path), 999 the test
// failed (errorNumber gets the error's number; with showMessage the user is
// told). Enclosing double quotes and one trailing "/" are ignored.
short TarkistaPolku(const QString& path, int& errorNumber, bool showMessage);
// Makes every missing folder of the path. Never fails.
void LuoKansio(const QString& folder);
// The folder proposed for an output file (a payment file, a pension file)
// while the user keeps none: the desktop's documents folder, made when it is
// missing so the first save finds it; the working folder when that cannot be
// made. Without a closing "/"; empty only with neither.
QString proposedOutputFolder();
// Makes the working folder the current folder again; False when the central
// error handler abandons it.
bool PalaaOhjelmakansioon();
// Opens a file or a web address with the desktop's default program.
void KaynnistaTiedosto(const QString& pathOrAddress);
// Brings forward the program's window with that title (letter case aside)
// instead of opening the file; opens it when there is none.
void AvaaTaiAktivoi(const QString& path, const QString& windowTitle);
// True when the control exists (an element of a control array, say).
bool KontrolliOlemassa(const QObject* control);

}  // namespace kx::core
