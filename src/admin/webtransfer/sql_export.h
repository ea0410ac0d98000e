#pragma once

#include <QString>

namespace kx::admin::webtransfer {

// "Tallenna SQL": the script of the database beside it (every ".mdb" made
// ".sql") and its zip in the working folder, each step confirmed or its
// failure reported to the user. True when both files were made.
bool TallennaSqlSkripti(const QString& databasePath, const QString& workFolder);

}  // namespace kx::admin::webtransfer
