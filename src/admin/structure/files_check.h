#pragma once

// The write-protection check of the working folder's files: a file its owner
// may not write can stop the program, so each one is offered to be made
// writable.

#include <QString>
#include <QStringList>

namespace kx::admin {

// The plain files of the folder that their owner may not write, in name
// order: dot files (hidden), links and sub-folders are passed over.
QStringList writeProtectedFiles(const QString& folder);

// Asks about each write-protected file of the folder, gives its owner the
// write right on Yes (nothing else of its rights changes), and tells which
// files were changed. The process's current folder stays as it is.
void TarkistaKirjoitussuojaus(const QString& folder);

}  // namespace kx::admin
