#pragma once

#include <QString>
#include <QStringList>

namespace kx::runtime {

// The calls into the zip library and what they report. The text the library
// reports while it works is gathered into one message for the whole run;
// each archive or extraction starts it afresh, and GetLastMessage returns it.

// Our own failure code of the archive class (no library call was made).
inline constexpr int ZipOwnFailure = -99;

// Builds an archive. Relative names (of the archive and of the files) are
// taken from rootFolder. Folder entries are never stored; with
// junkFolderNames the entries carry their file names alone. Returns the
// library's code, 0 on success.
int ZipArchive(const QStringList& fileNames, const QString& zipFileName, bool junkFolderNames,
               bool recurseFolders, bool updateZip, bool freshenZip, const QString& rootFolder);

// The switches of an extraction, as the program-update window names them.
struct UnzipFlags {
    bool ExtractNewer = false;       // only files missing or older than their entry
    bool SpaceToUnderScore = false;  // blanks in names become "_"
    bool PromptOverwrite = false;    // ask before replacing an existing file
    int MessageLevel = 0;            // 0 reports every entry, higher only problems
    bool WriteToStdOut = false;      // contents into the message text, no files
    bool TestZip = false;            // check every entry, write nothing
    bool ExtractList = false;        // list the entries, write nothing
    bool ExtractOnlyNewer = false;   // only files that exist and are older
    bool DisplayComment = false;     // the archive's comment into the message
    bool HonorDirectories = true;    // recreate the stored folders
    bool OverWriteFiles = false;     // replace existing files without asking
    bool ConvertCRtoCRLF = false;    // text entries get CR LF line ends
    bool Verbose = false;            // report every entry
    // Matching names of an include or exclude list; every entry is extracted,
    // so there is nothing to match and the switch has no effect.
    bool CaseSensitive = false;
    // Restoring Windows access rights; POSIX files carry none.
    int Privilege = 0;
};

// The setting that bounds what one extraction may write, in bytes, in the
// settings store (root "HKCU"); without it 2 GB.
inline constexpr char kZipSettingsSection[] = "Software\\KX4700\\Zip";
inline constexpr char kMaxExtractedBytesKey[] = "MaxExtractedBytes";

// Extracts every entry of the archive into the folder. Entries with absolute
// names, drives, ".." or links refuse the whole archive before anything is
// written. Existing files are replaced only with OverWriteFiles, or when the
// user says Yes to "Overwrite <file>?" (No leaves that file, Cancel every
// later one). An encrypted entry asks "Please Enter The Password!"; an empty
// answer skips the encrypted entries of this extraction. An archive whose
// entries would take more than the setting MaxExtractedBytes (2 GB by
// default) or expand as a zip bomb does is refused before anything is
// written. While it works the windows are repainted but the user's input
// waits. Returns the library's code, 0 on success.
int UnzipArchive(const QString& zipFileName, const QString& targetFolder, const UnzipFlags& flags);

// The message text gathered by the last archive or extraction.
QString GetLastMessage();
// Replaces it: the archive class reports its own failures this way.
void SetLastMessage(const QString& message);

// Lets pending window events run once, then blocks the window thread for the
// given number of seconds (none for 0 or less). NaN, or more seconds than
// a 32-bit count of milliseconds holds, is the overflow error (6).
void WaitSeconds(double seconds);

}  // namespace kx::runtime
