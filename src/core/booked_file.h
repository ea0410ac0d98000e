#pragma once

// A bank file and the bookings made for it go together. The file is written
// complete under a temporary name beside its target, ".<name>.run-<id>.tmp",
// held locked while the run lives; the run's id is recorded in BookedFiles in
// the same transaction as its bookings; only after that commit is the file
// renamed into place and its record dropped. Whatever a kill leaves is
// settled later by what the database says: a temporary file whose run is
// recorded was booked and is put in place; one whose run is not recorded was
// never booked and is removed.

#include "platform/atomic_file.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::core {

// The table of runs whose bookings are committed and whose file may not yet
// be in place: RunId, Target.
inline const QString kBookedFilesTable = QStringLiteral("BookedFiles");

// Where a run stands; a test hook is called at each stage.
enum class BookedFileStage {
    Written,    // the temporary file is complete and on disk, nothing booked
    Committed,  // the bookings and the run's record are committed, about to rename
};
using BookedFileHook = std::function<void(BookedFileStage)>;
// Replaces the hook (none by default); the tests stop a run here.
void setBookedFileHook(BookedFileHook hook);

struct SettledFiles {
    QStringList placed;   // targets that got their booked file
    QStringList removed;  // temporary files of runs never booked
};

// Settles what interrupted runs left: every recorded run's temporary file is
// put in place, and in the folders given (and the folders of the recorded
// targets) every temporary file of a run that is not recorded is removed.
// A temporary file a live run holds stays. Creates the table when the
// database has none (never inside a transaction). Failures to rename or
// remove are left for the next time, not thrown.
SettledFiles settleBookedFiles(platform::db::Database& db, const QStringList& folders);

// Settles the folder of the file a run is about to write, as the working
// folder is settled at the start: what interrupted runs left there
// (settleBookedFiles), and the temporary files of other writes cut short
// there (platform::removeStaleSaveFiles). Never inside a transaction;
// failures are left for the next time, not thrown.
void settleOutputFolder(platform::db::Database& db, const QString& file);

class BookedFile {
  public:
    // Writes the bytes complete into the temporary file and syncs it; throws
    // the file errors of platform::AtomicFile (76, 70, 61, 75).
    BookedFile(const QString& target, const QByteArray& bytes,
               platform::FileAccess access = platform::FileAccess::Default);
    // Unless the run was recorded and committed, the temporary file goes.
    ~BookedFile();
    BookedFile(const BookedFile&) = delete;
    BookedFile& operator=(const BookedFile&) = delete;

    // Inside the bookings' transaction: records the run, so the record
    // commits or rolls back with the bookings.
    void record(platform::db::Database& db);
    // After the commit: renames the file into place and drops the record.
    // A failed rename throws and leaves the file for settleBookedFiles.
    void place(platform::db::Database& db);

    const QString& target() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }

  private:
    QString target_;
    QString temporary_;
    QString runId_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace kx::core
