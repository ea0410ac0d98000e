#pragma once

// Where the translation tools find their files, kept as the user's
// settings (section "Translate"): the folder whose CMakeLists.txt files are
// the translator window's projects, and the terminology editor's file.

#include <QString>

namespace kx::tools {

// By default the program folder's "src".
QString projectsFolderSetting();
void saveProjectsFolderSetting(const QString& folder);

// By default data/translation/translations.tsv of the program folder.
QString terminologyFileSetting();
void saveTerminologyFileSetting(const QString& path);

}  // namespace kx::tools
