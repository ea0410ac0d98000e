#pragma once

#include <QString>
#include <QStringList>

namespace kx::runtime {

// Dialog types of ValitseKansioTaiTiedosto.
inline constexpr int SaveFileChoice = 0;  // save a file (Save As)
inline constexpr int FolderChoice = 1;    // a folder (Save As with a placeholder name)
inline constexpr int OpenFileChoice = 2;  // open a file (Open)

// The placeholder name a folder choice shows in the file-name box; callers
// that want the folder take the folder part of the answer.
inline constexpr const char16_t* FolderChoicePlaceholder = u"Valitse kansio ja klikkaa Tallenna";

// Lets the user choose a folder or a file, for every browse button of the
// program. Under remote desktop the current path is checked and converted to
// the own computer first (TarkistaKansio; on False nothing opens) and the own
// file browser shows only the user's drives; the answer is accepted only when
// it lies on them, and comes back in the program's form. Otherwise a file
// dialog opens at the current path's folder: Open for type 2, Save As for
// every other type, with the filter given in the form
// "Text (*.txt; *.csv)|*.txt;*.csv" (empty: all files). The answer is the
// chosen path, or the current path when the user cancels or the choice is
// refused (TarkistaTulostustiedosto). The working folder is made current
// again afterwards.
QString ValitseKansioTaiTiedosto(const QString& currentPath, int dialogType, const QString& filter);

// An open dialog that takes several files at once (Ctrl or Shift with the
// clicks), for the imports that read one file after another: the files
// chosen, in the dialog's order, each accepted as the one-file choice
// accepts it (a refused one is left out); empty when the user cancels.
// Under remote desktop the own file browser takes one file.
QStringList ValitseTiedostot(const QString& currentPath, const QString& filter);

// The filter text as the file dialog takes it: one "description (patterns)"
// entry per pair; an empty filter gives none.
QStringList fileDialogFilters(const QString& filter);

}  // namespace kx::runtime
