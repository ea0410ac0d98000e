#pragma once

// The MySQL script of a company database, the file the web service loads:
// for every table a DROP TABLE, a CREATE TABLE and one INSERT per row, in
// Windows-1252 with CR LF line ends, names between backquotes. The payroll
// kind gets the web service's payroll form ("palkat_" tables in lower case,
// the company and time-stamp columns, the closing block) and, besides the
// file, the INSERT of the service's company row.

#include "platform/db/database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kx::admin::server {

struct SqlScript {
    // Every column got a type and every value a form the server loads.
    bool complete = false;
    QByteArray bytes;
    // Payroll only: the INSERT of the web service's company row.
    QString companyStatement;
    // A line for every column whose type the script cannot write.
    QStringList problems;
};

// Whether the kind has a script form: "PALKA" the payroll one; "LASKU",
// "KIRJA" and "SOPIM" the plain one.
bool hasSqlScriptForm(const QString& kind);

// The script of the open database; databaseName is the header's name.
SqlScript buildSqlScript(const platform::db::Database& db, const QString& databaseName,
                         const QString& kind, const QDate& today);

// The script beside the database: every ".mdb" (any case) made ".sql"; the
// empty text for a path without ".mdb", which would name the database itself.
QString sqlScriptPath(const QString& databasePath);
// The header's database name: the file name with every ".mdb" removed.
QString sqlScriptDatabaseName(const QString& databasePath);

// The host of the web-based programs that the script goes to: the setting
// The web-programs host: "[Web] WebHost" of the settings window, else of the
// program's INI file; empty when neither is set.
QString webProgramsHost();
// The refusal of a request to the unset host, naming the settings row.
QString webHostRefusal();
// The message for a kind that has no script form.
QString scriptNotAvailableMessage(const QString& kind);

// The script of the company file written beside it (written whole or not at
// all). True when the script is complete and written; the payroll kind's
// company statement goes to companyStatement, which the other kinds leave.
// Refusals and failures are shown to the user.
bool MuodostaSqlSkripti(const QString& databasePath, QString& companyStatement);

}  // namespace kx::admin::server
