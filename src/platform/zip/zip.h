#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kx::platform::zip {

// Result codes of the archive operations; 0 is success. The numbers are the
// ones the classic zip and unzip tools exit with, so a code shown to the user
// next to the message means what it has always meant.
namespace code {
inline constexpr int Ok = 0;
inline constexpr int Warning = 1;        // extracted, but something was skipped
inline constexpr int BadArchive = 3;     // damaged archive, or an entry refused as unsafe
inline constexpr int NotFound = 9;       // archive missing or not a zip archive
inline constexpr int NothingToDo = 12;   // no file to put into the archive
inline constexpr int CannotCreate = 15;  // the archive cannot be written
inline constexpr int RepeatedName = 16;  // two listed files would get one entry name
inline constexpr int CannotRead = 18;    // a listed file cannot be read
inline constexpr int WriteFailed = 50;   // an extracted file cannot be written
inline constexpr int Cancelled = 80;     // the user cancelled
inline constexpr int Unsupported = 81;   // compression or encryption not supported
inline constexpr int BadPassword = 82;   // no or a wrong password for an encrypted entry
}  // namespace code

// What an operation did: its code and the lines of text it reports, one a
// line, separated by "\n".
struct Outcome {
    int code = code::Ok;
    QString message;
    bool ok() const { return code == code::Ok; }
};

struct MakeOptions {
    // Relative file names are taken from this folder; empty: the current one.
    QString rootFolder;
    // False: entries carry their file names alone, without folders.
    bool storeFolderNames = false;
    // A listed folder is taken with everything below it (hidden files and
    // folders left out); without it a listed folder adds nothing.
    bool recurseFolders = false;
    // Keep the existing archive: add new files, replace entries whose file is
    // newer. Without it the archive is written anew.
    bool update = false;
    // Only replace entries that exist and are older than their file.
    bool freshen = false;
    // Called before each file, so a window can stay painted.
    std::function<void()> progress;
};

// Builds the archive from the listed files. Nothing is written unless the
// whole archive is made: a listed file that is missing or unreadable, or two
// files that would get the same entry name, fail before the archive changes,
// and the archive is replaced only once it is complete.
Outcome makeArchive(const QString& archivePath, const QStringList& files,
                    const MakeOptions& options = {});

struct EntryInfo {
    QString name;  // as stored, folders separated by "/"
    qint64 size = 0;
    qint64 compressedSize = 0;
    QDateTime modified;
    bool isFolder = false;
    bool isLink = false;
    bool encrypted = false;
};

// The entries of an archive; outcome (when given) says whether it could be read.
std::vector<EntryInfo> listArchive(const QString& archivePath, Outcome* outcome = nullptr);

// The answer to "overwrite this existing file?".
enum class OverwriteAnswer {
    Overwrite,      // this file
    Skip,           // leave this file, ask again for the next
    OverwriteNone,  // leave this and every later existing file
};

// The default bounds of an extraction: 2 GB in all, and a compression ratio
// of 1000 to 1, beyond what deflate gives on real data.
inline constexpr qint64 kDefaultMaxExtractedBytes = qint64(2) * 1024 * 1024 * 1024;
inline constexpr qint64 kDefaultMaxCompressionRatio = 1000;

struct ExtractOptions {
    // Recreate the folders stored in the entry names; without it every file
    // lands directly in the target folder.
    bool keepFolders = true;
    // Replace existing files without asking.
    bool overwriteExisting = false;
    // Asked for an existing file when overwriteExisting is off; when not set,
    // existing files are left as they are.
    std::function<OverwriteAnswer(const QString& path)> askOverwrite;
    // Extract only files that are missing or older than their entry.
    bool onlyNewer = false;
    // Extract only files that exist and are older than their entry.
    bool onlyExistingNewer = false;
    // Read and check every entry, write nothing.
    bool testOnly = false;
    // Report the entries, write nothing.
    bool listOnly = false;
    // Blanks in entry names become "_".
    bool spacesToUnderscores = false;
    // Entries that the archive marks as text get CR LF line ends.
    bool convertLineEnds = false;
    // Add the archive's comment to the message.
    bool showComment = false;
    // Report every entry, not only problems.
    bool verbose = false;
    // The password for encrypted entries; nullopt when the user refuses.
    std::function<std::optional<QByteArray>()> askPassword;
    // With testOnly: receives each file entry's contents once checked.
    std::function<void(const QString& name, const QByteArray& contents)> contents;
    // Called before each entry.
    std::function<void()> progress;
    // The most the entries may take together once extracted, as they
    // declare it; 0 or less: no limit.
    qint64 maxTotalBytes = kDefaultMaxExtractedBytes;
    // An entry (or the archive as a whole, against its file size) expanding
    // more than this many times over is taken for a zip bomb, once it is
    // above 64 MB; 0 or less: no limit.
    qint64 maxRatio = kDefaultMaxCompressionRatio;
};

// Extracts every entry of the archive into targetFolder (made when missing).
// The whole archive is checked first: an entry with an absolute name, a
// drive, a ".." step or a link, or one that would land outside the target
// folder through a link already there, refuses the archive before anything is
// written; so do entries that would take more than maxTotalBytes or expand
// more than maxRatio times over. Entries are streamed to their files, never
// held whole in memory, and each file is written whole or not at all.
Outcome extractArchive(const QString& archivePath, const QString& targetFolder,
                       const ExtractOptions& options = {});

// Why an entry name is refused for extraction, or the empty text when it is safe.
QString unsafeEntryReason(const QString& entryName);

}  // namespace kx::platform::zip
