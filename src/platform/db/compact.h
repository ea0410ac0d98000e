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
// exclusively or in a transaction stops it too (3045, 3356).
void compactDatabase(const QString& path, const CompactOptions& options = {});

// The engine's integrity check: the problems it finds, empty when none.
QStringList integrityCheck(const Database& db);

}  // namespace kx::platform::db
