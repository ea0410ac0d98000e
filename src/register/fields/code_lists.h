#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// Code lists, selection lists and check boxes of the register window.
// A code list is one row of table Koodit (English edition codes): the
// list's name in capitals and all its items as one text, one per line. A
// list name with "." names a text file instead.

// The stored text of a list, or nullopt when the list has no row yet.
std::optional<QString> readCodeListText(platform::db::Database& db, const QString& listName);
// Stores the whole text of a list, creating its row (named in capitals)
// when it has none.
void saveCodeListText(platform::db::Database& db, const QString& listName, const QString& text);

// The items of a list text: one per line, blanks and control characters
// trimmed; a text ending in a line break gives an empty last item.
QStringList codeListItems(const QString& text);

// The item to select after a list is refilled: the last one equal to the
// text the control had (letter case ignored), else the first; -1 for an
// empty list.
int refillSelection(const QStringList& items, const QString& previousText);

// List files: a name with "." must be a bare file name. The message when it
// is not ("/", "\" or ".." in it), or the empty text.
QString listFileNameError(const QString& listName);
// The one file the reader, the editor and the refill use: the working
// folder's copy once it has been saved there, else the definition folder's.
// Saving always writes the working folder's copy. Folders end with "/".
QString listFilePath(const QString& listName, const QString& workFolder,
                     const QString& definitionFolder);
// The lines of a list file, trimmed; nullopt when it does not exist or is
// empty.
std::optional<QStringList> readListFile(const QString& path);

// The text editor's length limit for a stored text: 8191 characters, or
// the column's size for a text column shown as a memo field, but never
// less than the stored text, so a longer list or memo is shown and saved
// whole.
int editorLimit(qsizetype storedLength, int columnSize = 0);

// The text a check box's hidden field gets for its state: the type code's
// first character when checked, its second when not; nullopt when the
// field already holds it (letter case ignored).
std::optional<QString> checkBoxText(const QString& typeCode, bool checked,
                                    const QString& current);

// The exchange-rate text of a currency's rate: six decimals with the
// user's decimal separator.
QString exchangeRateText(double rate);

}  // namespace kx::reg
