#pragma once

// The backup window's four commands on the files of its lists: copy all,
// copy one, restore and delete a copy. Each asks its questions and shows its
// messages through the prompt service, runs its file steps under the central
// error handler, and tells the window what to refresh.

#include "admin/backup/backup_files.h"

#include <QString>
#include <functional>
#include <vector>

namespace kx::admin::backup {

struct BackupFolders {
    QString workingFolder;  // the working folder, ending with "/"
    QString targetFolder;   // the target folder's text
    bool english = false;   // the English edition's messages
};

enum class CommandEnd {
    Refused,    // a folder or extension test refused, or no row: nothing changed
    Cancelled,  // the user answered No (copy all keeps the rows copied before)
    Abandoned,  // an error, and the user left the command
    Done,       // carried out: the window refreshes its list
};

// Copies every row of the working-folder list whose copy is missing or has
// another last-modified time; asks once before the first existing copy is
// replaced. setActiveRow follows the work (rows from 1) and is put back at
// the end.
CommandEnd copyAll(const BackupFolders& folders, const std::vector<DatabaseFile>& workingRows,
                   int activeRow, const std::function<void(int row)>& setActiveRow);
// Copies the file of the working-folder list's active row (nullptr: none).
CommandEnd copyOne(const BackupFolders& folders, const DatabaseFile* activeRow);
// Restores the target list's active file into the working folder: the
// current file is saved as the copy's name + "_backup" in the target folder
// first, and a current file that is open in this program or locked by
// another is never replaced (error 70).
CommandEnd restoreCopy(const BackupFolders& folders, const DatabaseFile* activeRow);
// Deletes the target list's active file.
CommandEnd deleteCopy(const BackupFolders& folders, const DatabaseFile* activeRow);

// One backup copy of a database: a consistent copy made by the engine, with
// the source's last-modified time, so an unchanged file is skipped the next
// time. Throws kx::platform::Error.
void copyDatabaseWithTime(const QString& source, const QString& target);
// Whether two files carry the same last-modified time.
bool sameModifiedTime(const QString& a, const QString& b);

}  // namespace kx::admin::backup
