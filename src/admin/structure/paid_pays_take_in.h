#pragma once

// The record of what each salary payment file paid (Palkkamaksut) begins
// when the structure update makes the table in a payroll company file. The
// program that made the file kept no such record, so the update takes in
// what the file's own data can tell: the pays that its last salary file
// paid. Every other pay dated on or before the day of the update counts as
// paid too, with no file named: nothing shows whether it went to the bank,
// and a pay paid twice cannot be taken back, so the salary file asks before
// it pays one of them again.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kx::platform::db {
class Database;
}

namespace kx::admin {

// The salary payment files the current company's salary file window names
// (its last file), those that exist.
QStringList knownSalaryFiles();

// Fills the new Palkkamaksut of the company from the pays in Palkat, inside
// the caller's transaction. A file that cannot be read tells nothing.
void takeInPaidPays(platform::db::Database& company, const QStringList& salaryFiles,
                    const QDate& updateDay);

}  // namespace kx::admin
