#pragma once

// Checks and small maintenance of a company database file. Users copy,
// restore and share these files and open them from several computers, so
// the program tests a file before it uses it, keeps its structure at the
// program's version and compacts it on request.

#include "platform/db/compact.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kx::core {

// ---- the file check -----------------------------------------------------------

// Results of TarkistaTietokantatiedosto.
namespace dbcheck {
inline constexpr short Ok = 0;  // opened shared, then exclusively: nobody else uses it
inline constexpr short OpenedExclusively = 1;  // someone else has it open exclusively (3356)
inline constexpr short InUse = 2;              // in use, so it cannot be opened exclusively (3045)
inline constexpr short CannotOpen = 3;         // any other failure: not a database, damaged ...
inline constexpr short FileMissing = 9;        // the file given does not exist
inline constexpr short CurrentMissing = 98;    // the current database file does not exist
inline constexpr short CurrentReadOnly = 99;   // the current database file cannot be written
}  // namespace dbcheck

// Tests the current database file (TietokantaPolku) for existence and write
// access, then opens path shared and exclusively and closes it again. A file
// of length 0 counts as missing (and is deleted). Clears YhteysMerkkijono
// before it opens the file. Never throws.
short TarkistaTietokantatiedosto(const QString& path);

// The check of the current database when a register window loads; the window
// goes on loading only when the result is below 9. Tells the user what is
// wrong and, in the Finnish edition after results 3 and 9, leaves only the
// company items, help and the rights item usable in the main menus. In the
// English edition a missing file (9) makes the first company database of the
// program folder current, when there is one.
short TarkistaTietokanta();

// TarkistaTietokanta's handling of a result it got, apart from the check.
short reportDatabaseCheck(short result);

// The main-menu restriction after a failed check, for one item: nullopt when
// the item stays as it is, otherwise its new enabled state.
std::optional<bool> menuStateAfterFailedCheck(const QString& itemName, const QString& caption);

// ---- versions -------------------------------------------------------------------

// Where a company database keeps the version of its structure: the table
// and field chosen by the first five letters of the program kind's settings
// section (the main window's tag).
struct VersionStore {
    QString table;
    QString field;
};
VersionStore versionStoreFor(const QString& settingsSection);

// How a database's version stands against the program's. Versions are three
// numbers joined by "."; each part counts by its leading number. A version
// that does not have exactly three parts (the empty one included) is Older,
// so the structure update brings it up.
enum class VersionOrder { Older, Same, Newer };
VersionOrder compareVersions(const QString& programVersion, const QString& databaseVersion);

// True when the database is older than the program.
bool VersioVanhentunut(const QString& programVersion, const QString& databaseVersion);

enum class VersionCheckOutcome {
    NotChecked,        // no database, the web-service kind, or the version could not be read
    Current,           // the database is at the program's version
    DatabaseNewer,     // made by a newer program: refused, and the user told
    ServerNotUpdated,  // an older server database; those are not updated here
    Updated,           // the structure update ran and the new version was stored
    UpdateFailed,      // the update answered False, or its version could not be stored
};

// Compares the current database's stored version with the program's and,
// for an older database file, runs the structure update (PaivitaTietokanta
// with the option "show_msg") and stores the program's version after it
// succeeded, in one transaction. An update that answers False (or fails) is
// reported to the user and the database keeps its old version. A database
// of a newer program is refused: the user is told, it stops being the
// current database (TietokantaPolku, or the server kind's connection text,
// is emptied) and the main menus keep only the company items. Returns the
// program's version when the update ran and its version was stored,
// otherwise the empty text.
// A file at the program's version that still lacks a table or field of the
// program's structure (see setStructureLack) is updated as an older one is.
QString TarkistaTietokantaversio(VersionCheckOutcome* outcome = nullptr);

// The same check as the program of that version makes it: an older program
// meeting a file this one has updated refuses it, as this one refuses a file
// of a newer program.
QString checkDatabaseVersionAs(const QString& programVersion,
                               VersionCheckOutcome* outcome = nullptr);

// ---- the structure update -------------------------------------------------------

// Brings the company database's structure up to the reference database.
// The update itself belongs to the database-service subsystem, which
// installs it here; until then the hook answers False and does nothing.
using StructureUpdate =
    std::function<bool(QString& databaseFile, const std::optional<QString>& option)>;
void setStructureUpdate(StructureUpdate update);  // an empty function restores the default
bool PaivitaTietokanta(QString& databaseFile, const std::optional<QString>& option = std::nullopt);
// True when the database-service subsystem has installed the update.
bool structureUpdateInstalled();

// Whether the company database file lacks a table or field that the
// program's reference structure has; installed with the update, and until
// then nothing is found lacking.
using StructureLack = std::function<bool(const QString& databaseFile)>;
void setStructureLack(StructureLack lack);  // an empty function restores the default

// ---- small maintenance ------------------------------------------------------------

// Puts one blank into the Null memo fields of the table's current (first)
// row, so reports that join texts never meet a Null. For the server kind the
// caller's variable gets the qualified name the table's fields were looked
// up under. Ends silently on any error; a name that is not a valid table
// name is refused without touching the database.
void AlustaMemokentat(QString& table);

// A copy of the reference database that Windows' file virtualisation placed
// in the user's VirtualStore folder stopped the structure update there. No
// such folder exists on this platform, so there is never a copy to take out
// of use and the routine only gives its result, always True.
bool TarkistaVirtualStore();

// ---- compaction and repair ------------------------------------------------------

// The database-service window as the compaction's progress display. The
// window itself belongs to the database-service subsystem, which installs a
// factory for it; without one the compaction shows no progress window.
class CompactProgress {
  public:
    virtual ~CompactProgress() = default;
    virtual void setText(const QString& text) = 0;
    virtual void show() = 0;  // centred on the screen, modeless
    virtual void hide() = 0;
    // Called at each stage of the compaction; throwing kx::platform::Error
    // from it stops the compaction with the original file untouched.
    virtual void stage(platform::db::CompactStage) {}
};
using CompactProgressFactory = std::function<std::unique_ptr<CompactProgress>()>;
void setCompactProgressFactory(CompactProgressFactory factory);

// The temporary file the messages name, in the current folder; a leftover
// one is offered for deletion before the compaction.
inline constexpr char kCompactTemporaryFile[] = "s2db.tmp";

// Compacts and repairs one database file after asking the user (unless
// silent). A name without "." gets the database extension, in the caller's
// variable too. The compacted copy is written and checked beside the file
// and takes the file's place in one step only when complete: the original
// stays as it was after any failure or interruption.
void TiivistaJaKorjaa(QString& databaseFile, bool silent);

}  // namespace kx::core
