#pragma once

// The file operations of the company administration: a new company or
// template database made from a selected one, and the deletion of a
// database to its backup name.

#include <QString>
#include <functional>

namespace kx::bookkeeping {

struct NewDatabase {
    bool done = false;
    bool cancelled = false;
    QString path;     // the new file on success
    QString failure;  // the reason when it was not made
};

// Makes target (a bare name) in folder from source: the chart of accounts
// and its groups kept, the chart's balances set to 0, every other table
// emptied in one transaction, a company record for name and year written,
// and the file compacted so that no page of the deleted rows remains. It is
// built under a temporary name and renamed into place only when complete;
// stop, asked after each table, ends it and removes the file; status is
// told each table's name before the table is treated. An existing non-empty
// target is refused; an empty one is replaced.
NewDatabase luoTietokanta(const QString& folder, const QString& source, const QString& target,
                          const QString& name, const QString& year, bool english,
                          const std::function<bool()>& stop = {},
                          const std::function<void(const QString& table)>& status = {});

// Deletes file of folder by renaming it to its backup name (the last three
// characters "bak"), replacing an older backup. The current database and a
// file open elsewhere are refused; the failure names the file.
QString poistaTietokanta(const QString& folder, const QString& file, const QString& currentPath);

}  // namespace kx::bookkeeping
