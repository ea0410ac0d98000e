#pragma once

// The repair of a company database file: the engine's integrity check
// first, then the safe compaction, which writes a checked copy and puts it
// in the file's place only when complete. The file is changed only when
// both succeed; any failure leaves it as it was, byte for byte.

#include <QString>

namespace kx::dispatch {

struct RepairOutcome {
    bool repaired = false;
    QString failure;  // what failed, in the edition's language; empty when repaired
};

RepairOutcome repairDatabaseFile(const QString& path);

}  // namespace kx::dispatch
