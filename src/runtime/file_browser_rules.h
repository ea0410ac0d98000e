#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kx::runtime {

// What the own-computer file browser (fileListview) shows and lets the user
// choose, apart from the window itself.

// The picture and type text of a file by its extension (the text after the
// name's last ".", in any case). Pictures are numbered as the browser's
// image list: 1 "bmp", 2 "default", 3 "exe", 4 "hlp", 5 "pdf", 6 "txt",
// 7 "xls", 8 "zip".
struct FileTypeInfo {
    int image = 2;
    QString typeText;
};
FileTypeInfo fileTypeOf(const QString& fileName);
// The key of a picture of the image list ("default" for an unknown number).
QString fileImageKey(int image);

// The entry of the list of file types that cannot be chosen (code, blank,
// description, as "EXE Executable") that the file's extension matches, or the
// empty text when the file may be chosen. An extension matches when it equals
// the beginning of an entry as long as itself (so "VB", but also "PS"); a name
// without extension may always be chosen.
QString refusedFileType(const QString& fileName);
// The message shown when such a file is clicked.
QString refusedFileMessage(const QString& typeText, const QString& entry);

// The size as the list shows it: digits grouped with the locale's grouping
// character, an empty text for 0, blank-padded on the left to at least 12
// characters so that equal-length texts sort as numbers.
QString KokoTekstina(qint64 size, const QLocale& locale = QLocale());

// The letters C to Z, in order, whose drive folder below the client-drive
// root can be opened: the drives of the user's computer that the
// remote-desktop connection shares.
QStringList GetVolInfo(const QString& clientRoot);

// One entry of a folder as the browser lists it.
struct FolderEntry {
    QString name;
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified;  // invalid when it could not be read
};
// The folder's ordinary entries, folders and files, in name order: hidden
// entries, devices, sockets and dangling links are not shown, and below the
// client-drive root neither are links that lead out of the user's drives.
std::vector<FolderEntry> listFolderEntries(const QString& folder);

// The keys the browser opens level by level to reach a folder: the drive's
// key (client-drive root, letter, "/"), each next folder's key, and last the
// name's last part on its own with a "/" (so a name without a trailing "/"
// stops one level above its last part). Names are in upper case: keys are
// compared ignoring case.
QStringList folderSearchKeys(const QString& folderName, const QString& clientRoot);

// The file counts at which a long folder reading lets the window serve the
// user's clicks.
bool isEventBreak(int fileCount);

// The border between folder tree and file list: at least margin from the
// window's left edge and, room allowing, from its right edge.
int clampBorder(int x, int innerWidth, int margin);

// A click on the header of list column 1 to 4: the column to sort by (the
// hidden sortable date, 5, for the date column 4) and the direction. Each
// column remembers its own last direction, so the first click sorts
// ascending and the next one descending.
struct SortChoice {
    int column = 1;
    bool descending = false;
};
using SortMemory = std::array<int, 5>;  // index 1..4 used
SortChoice headerClicked(int column, SortMemory& memory);

// The entries of the file-type box and whether a file name fits the pattern
// in an entry's parentheses ("Kaikki (*.*)" fits every name).
QStringList fileTypeChoices();
bool fitsFileTypeChoice(const QString& fileName, const QString& choice);

}  // namespace kx::runtime
