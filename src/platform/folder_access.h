#pragma once

// The access a shared working folder's company files give its users. A file
// the program makes there is given the same, so that everyone who opens the
// folder's companies can open and write what the program made beside them.

#include <QString>

#include <sys/types.h>
#include <optional>

namespace kx::platform {

// The read and write bits (of 0666) that the company databases in the folder
// give, all of them together; none when the folder holds no company
// database. The file named `except` does not count.
// What the system gives a new file: 0666 less the user's file-creation mask.
mode_t defaultFileMode();

std::optional<mode_t> companyFilesAccess(const QString& folder, const QString& except = QString());

}  // namespace kx::platform
