#pragma once

// The employees of an import's rows: persons not yet in Palkansaajat are
// added (window 2 also brings the names, addresses and bank accounts of
// existing employees up to date), and the persons still without tax data
// are listed, so that an import with new persons runs in two phases.

#include "payroll/imports/import_reader.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kx::payroll::imports {

struct ImportEmployeesResult {
    bool ready = false;  // every person is an employee with tax data
    int added = 0;
    int updated = 0;
    QString missingTaxData;  // the names, each followed by a line break
    QStringList missingCodes;  // the identity codes of all persons without tax data
};

// What the list of persons without tax data is followed by: what they lack
// and where it is entered.
QString importTaxCardMissing();

// The grid rows up to the last one with any content.
int importRowsWithData(const std::vector<QStringList>& rows);

// Shows the step's messages through the prompt service. The step is one
// transaction, committed also when it stops on a missing identity code or
// on missing tax data: the employees added so far are the first phase.
ImportEmployeesResult addImportEmployees(platform::db::Database& db, ImportKind kind,
                                         const std::vector<QStringList>& rows);

}  // namespace kx::payroll::imports
