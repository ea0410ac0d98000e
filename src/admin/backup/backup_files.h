#pragma once

// The backup window's folders and database lists as plain values: which
// target folders are refused, which buttons a target allows, and the
// company database files a folder holds.

#include <QDateTime>
#include <QString>
#include <vector>

namespace kx::admin::backup {

// The subfolder of the working folder that holds the program's own copies.
inline constexpr char kOwnBackupFolderName[] = "Backup";
// The settings text of the window, kept in the working folder.
inline constexpr char kBackupSettingsFile[] = "backup.txt";

// Why a target folder is refused: the working folder itself, or a folder
// above it (any text that occurs inside the working folder's path, the empty
// text included).
enum class FolderRefusal { None, OwnFolder, AboveFolder };
FolderRefusal targetRefusal(const QString& targetFolder, const QString& workingFolder);

// The enabled state of the operation buttons for a target and the number of
// rows its list shows.
struct ButtonStates {
    bool kopioiKaikki = false;
    bool kopioiYksi = false;
    bool palauta = false;
    bool poista = false;
    bool poistaKaikki = false;
    bool operator==(const ButtonStates&) const = default;
};
ButtonStates backupButtonStates(const QString& targetFolder, const QString& workingFolder,
                                int targetRows);

// The file-name prefix of the listed databases: "KP" for bookkeeping, "BK"
// for the English bookkeeping, the program kind's code otherwise.
QString tiedostoEtuliite(const QString& ohjelmaKoodi);

// The own backup folder of a working folder (which ends with "/").
QString ownBackupFolder(const QString& workingFolder);

// A folder and a file name joined with one "/".
QString filePath(const QString& folder, const QString& fileName);

// The year at the start of the year box's text; 0 (every file) for "Näytä
// kaikki", an empty text and any text that does not begin with a number.
int yearFilter(const QString& comboText);

// One row of a list.
struct DatabaseFile {
    QString company;
    QString fileName;
    QDateTime modified;
    qint64 size = 0;
};

// The company name read from a database file of the program kind; empty
// when the file cannot be read as one, or its company table is empty.
QString companyNameOfFile(const QString& path, const QString& ohjelmaKoodi);

// The prefix's "*.mdb" files of the folder modified in fromYear or later
// (0: all), with their company names, ordered by company. A missing folder
// gives none. The target list never shows the working folder itself.
std::vector<DatabaseFile> listDatabaseFiles(const QString& folder, const QString& prefix,
                                            int fromYear, const QString& ohjelmaKoodi);

// Orders the rows by a column (1 company, 2 file, 3 date, 4 size), ascending;
// the date and the size by their values, not by the texts they show.
void sortDatabaseFiles(std::vector<DatabaseFile>& rows, int column);

// The texts of the date and size columns.
QString modifiedText(const QDateTime& modified);
QString sizeText(qint64 size);

}  // namespace kx::admin::backup
