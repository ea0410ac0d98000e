#pragma once

// Company databases keep the program's own file names ("001", "Update.mdb",
// "Malli001.mdb") and the "*.mdb" searches, whatever the engine inside, so
// the extension is kept here once.

#include <QString>

namespace kx::platform::db {

inline constexpr char kDatabaseExtension[] = ".mdb";

inline QString databaseExtension() { return QString::fromLatin1(kDatabaseExtension); }
// The pattern of the file searches: "*.mdb".
inline QString databaseFilePattern() { return QLatin1Char('*') + databaseExtension(); }

}  // namespace kx::platform::db
