#pragma once

// What the order and customer import windows share: the import text from the
// file named in the window's box or from the clipboard, and the grid filled
// from read rows and read back.

#include "invoicing/imports/import_text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLineEdit;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::imports {

// A file that exists and is not empty. An empty import file counts as
// missing, and is left where it is.
bool importFileExists(const QString& path);
// The file's text (Windows-1252, or UTF-8 with its byte-order mark).
QString readImportFile(const QString& path);

// The text of the file named in box: in remote-service mode the name is
// first turned into the own computer's path (in the box too); an empty name
// runs pickWhenEmpty when given, and stays nothing without a message; a
// missing or empty file shows "Tiedostoa '<name>' ei löydy.". nullopt when no
// text came.
std::optional<QString> importTextOfFile(QLineEdit* box, const std::function<void()>& pickWhenEmpty);
// The clipboard's plain text.
QString importTextOfClipboard();

// The grid emptied and given one row per read row, columns 1..columns.
void showReadRows(platform::grid::SpreadGrid* grid, const ReadRows& read, int columns);
// Rows 1 to the last holding data, columns 1..columns each.
QList<QStringList> gridRowsWithData(const platform::grid::SpreadGrid* grid, int columns);

}  // namespace kx::invoicing::imports
