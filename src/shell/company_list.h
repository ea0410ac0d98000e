#pragma once

#include <QString>
#include <QStringList>

namespace kx::shell {

// The company databases of a working folder: its "*.mdb" files (any letter
// case) in name order, without the copies users keep beside them (a name
// containing "kopio" or "copy"). Bare file names.
QStringList companyDatabases(const QString& folder);

// The database a folder falls back to when no other is named: its first
// company database; empty when it has none. A full path.
QString fallBackDatabase(const QString& folder);

// The company name kept in a database file, read as the current database's
// name is read; the file name when the file holds none.
QString companyNameOf(const QString& path);

// The company menu's captions for the files (bare names in the working
// folder, or full paths): "1. Name", "2. Name", ... in the list's order; the
// number says which line of the list the item stands for.
QStringList companyMenuCaptions(const QStringList& files);

}  // namespace kx::shell
