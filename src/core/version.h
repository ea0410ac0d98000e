#pragma once

// The program's own version. The numbers are set in one place, the project
// version in the root CMakeLists.txt, and reach the code through version.cpp
// alone, so the text shown, stored in company databases and sent to the
// relay service can never disagree with the build, and a version step
// rebuilds one file.
//
// The version rule: every change of the shipped structure (a table, field or
// index in data/schema) steps the version, and the structure is recorded for
// it in data/schema/structure.txt; a company file stored with an older
// version is brought up to the structure at its first opening, and a file
// stored with a newer one is refused.

#include <QString>

namespace kx::core {

extern const int kVersionMajor;
extern const int kVersionMinor;
extern const int kVersionRevision;

// "major.minor.revision" without leading zeros (minor 6 is "6", never "06").
QString programVersion();

}  // namespace kx::core
