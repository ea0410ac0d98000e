#pragma once

// What the web payroll program needs beyond a payroll database's script:
// its orphan pay rows removed, the payroll company columns added to the
// service's table "company", the company's own row, and the nine code
// lists of the service's table "codes".

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::admin::webtransfer {

struct CodeList {
    QString name;
    QString text;  // entries separated by the SQL escape "\r\n"
};
// The nine lists, in the order they are written, all for company 1.
const std::vector<CodeList>& payrollCodeLists();

// "ALTER TABLE company ADD COLUMN ..." for every column definition of the
// script's CREATE TABLE `palkat_yhtio`, up to the end of that statement,
// besides "company_id" and "upd_timestamp". A text column's default is made
// " DEFAULT ''" (one clause, never a second). Nothing when the script has no
// such table.
std::optional<QStringList> payrollColumnStatements(const QString& script);

// The script followed by the additions, CR LF lines; nothing when the
// script has no payroll company table to add columns from.
std::optional<QString> withPayrollAdditions(const QString& script, const QString& companyInsert);

}  // namespace kx::admin::webtransfer
