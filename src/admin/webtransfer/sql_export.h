#pragma once

#include <QString>

namespace kx::admin::webtransfer {

// "Tallenna SQL": the script of the database beside it (every ".mdb" made
// ".sql") and its zip in the working folder, each step confirmed or its
// failure reported to the user. True when both files were made. With the
// payroll additions a payroll database's script also gets what the web
// payroll program needs (the older transfer window's form).
bool TallennaSqlSkripti(const QString& databasePath, const QString& workFolder,
                        bool payrollAdditions = false);

}  // namespace kx::admin::webtransfer
