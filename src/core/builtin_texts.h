#pragma once

#include <QString>
#include <QStringList>

namespace kx::core {

// The English edition's built-in definitions: thirteen form definitions and
// three main-menu texts, shipped under data/builtin/ and loaded on first use
// from the shipped data folder. The texts have CR LF line ends and Tabs as
// column gaps. A file that cannot be read leaves its text empty.

// The form definition whose file name equals the file-name part of the
// argument (letter case aside), or the empty text. Menu texts are never
// answered.
QString fldText(const QString& pathOrName);

// The main-menu texts: 0 "Menu1.txt" of invoicing, 1 "Menu1.txt" of
// bookkeeping, 2 "Menu2.txt" of invoicing with data import. Empty outside 0..2.
QString txtMainMenu(int index);
// The file name each main-menu text stands in for.
QString txtMainMenuFileName(int index);
inline constexpr int MainMenuCount = 3;

// The file names of the form definitions, in their built-in order.
const QStringList& builtInFormNames();

// Loads every built-in text from dataFolder (the shipped data folder, ending
// with "/"), for the start-up to report a damaged installation: throws
// kx::platform::Error naming the first file that is missing or unreadable.
void loadBuiltInTexts(const QString& dataFolder);

}  // namespace kx::core
