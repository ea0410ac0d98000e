#pragma once

// Compaction and the integrity check of a database file.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kx::platform::db {

enum class CompactStage {
    CopyWritten,    // the compacted copy is complete in the temporary file
    CopyChecked,    // the copy passed its check and is on disk
    BeforeReplace,  // the copy is about to take the original's place
};

struct CompactOptions {
    // Called at each stage; an exception thrown from it stops the compaction
    // with the original untouched (a progress display may offer to cancel).
    std::function<void(CompactStage)> onStage;
};

// Writes a compacted copy of the file into a temporary file in the same
// folder, checks it, and puts it in the original's place in one atomic
// rename. Until that rename the original is not touched: any failure leaves
// it byte for byte as it was and removes the temporary file. The file must
// not be open in this program (Error 3356); another program that has it open
// exclusively or in a transaction stops it too (3045, 3356). The temporary
// file is ".<name>.compact-<random>.tmp"; the compaction holds it locked
// while it runs, and first removes what interrupted compactions left in the
// folder (removeCompactLeftovers).
void compactDatabase(const QString& path, const CompactOptions& options = {});

// Removes from the folder the temporary copies (and their journals) that
// compactions left when they were interrupted (killed, or the computer went
// down): the files named ".<name>.compact-<random>.tmp" and
// ".<name>.compact-<random>.tmp-journal" that no live process holds. A copy
// a running compaction holds, and every other file, stays. Returns the paths
// removed; never throws.
QStringList removeCompactLeftovers(const QString& folder);

// Writes a consistent copy of the database file source over target: the
// engine copies one committed state of the source into a temporary file in
// target's folder (other handles and programs may go on writing the source
// meanwhile), the copy is checked, given the source's permissions and renamed
// over target. Until that rename target is not touched: a failure leaves it
// as it was and removes the temporary file. The source is read through a
// connection of its own, read-only.
void copyDatabaseFile(const QString& source, const QString& target);

// The engine's integrity check: the problems it finds, empty when none.
QStringList integrityCheck(const Database& db);

}  // namespace kx::platform::db
