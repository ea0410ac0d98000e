/*
 * Decides which target folders and buttons are allowed, and turns a folder of database files into
 * sorted rows for the lists. listDatabaseFiles filters by name and year, has companyNameOfFile
 * open each remaining file for its company, and orders the result with sortDatabaseFiles. The
 * functions keep no state between calls, so a list shows the folder as it was when last read. A
 * file that cannot be read stays in the list with an empty company name.
 */
#include "admin/backup/backup_files.h"

#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::backup {

FolderRefusal targetRefusal(const QString& targetFolder, const QString& workingFolder) {
    // Upper-casing both makes the tests ignore case: with the working folder "C:/Data/KX/", the
    // target "c:/data" becomes "C:/DATA", occurs inside it and is refused as AboveFolder, while
    // "C:/Data/KX/Backup/" is longer than the working path and passes.
    const QString t = targetFolder.toUpper();
    const QString w = workingFolder.toUpper();
    if (t == w) return FolderRefusal::OwnFolder;
    // A plain substring test: every folder above the working folder is the
    // beginning of its path, and so is the empty text.
    if (w.contains(t)) return FolderRefusal::AboveFolder;
    return FolderRefusal::None;
}

ButtonStates backupButtonStates(const QString& targetFolder, const QString& workingFolder,
                                int targetRows) {
    ButtonStates s;
    const bool allowed = targetRefusal(targetFolder, workingFolder) == FolderRefusal::None;
    s.kopioiYksi = allowed;
    s.kopioiKaikki = allowed;
    // Restoring and deleting need a copy to act on, so an allowed target with no rows enables the
    // copy buttons alone.
    s.poista = allowed && targetRows > 0;
    s.palauta = s.poista;
    s.poistaKaikki = s.poista;
    return s;
}

QString tiedostoEtuliite(const QString& ohjelmaKoodi) {
    if (ohjelmaKoodi == u"KIRJA"_s) return u"KP"_s;
    if (ohjelmaKoodi == u"BOOKK"_s) return u"BK"_s;
    return ohjelmaKoodi;
}

QString ownBackupFolder(const QString& workingFolder) {
    return workingFolder + QString::fromLatin1(kOwnBackupFolderName);
}

QString filePath(const QString& folder, const QString& fileName) {
    if (folder.endsWith(u'/')) return folder + fileName;
    return folder + u'/' + fileName;
}

int yearFilter(const QString& comboText) {
    const QString text = comboText.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit()) ++digits;
    // Nine digits always fit an int, so toInt cannot overflow; "2021 -" gives 2021 and "Show all"
    // gives 0.
    return digits == 0 ? 0 : text.left(std::min<qsizetype>(digits, 9)).toInt();
}

QString companyNameOfFile(const QString& path, const QString& ohjelmaKoodi) {
    QString table = u"Yhtio"_s;
    QString field = u"nimi"_s;
    if (ohjelmaKoodi == u"INVOI"_s) {
        table = u"company"_s;
        field = u"name"_s;
    } else if (ohjelmaKoodi == u"BOOKK"_s) {
        table = u"company"_s;
        field = u"companyname"_s;
    } else if (ohjelmaKoodi == u"KIRJA"_s) {
        table = u"Määrittelyt"_s;
        field = u"Yhtiön nimi"_s;
    }
    // The list goes on whatever a file turns out to be: no database, damaged,
    // held by another program, or without the company table.
    try {
        platform::db::Database db = platform::db::Database::open(path, {.readOnly = true});
        QString name;
        {
            // The recordset lives in its own block so that it is gone before the database is
            // closed below.
            platform::db::Recordset rs =
                db.openRecordset(u"SELECT ["_s + field + u"] FROM ["_s + table + u']',
                                 platform::db::RecordsetType::Snapshot);
            if (!rs.eof()) name = rs.field(0).value().toText();
            rs.close();
        }
        db.close();
        return name;
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<DatabaseFile> listDatabaseFiles(const QString& folder, const QString& prefix,
                                            int fromYear, const QString& ohjelmaKoodi) {
    std::vector<DatabaseFile> rows;
    QDir dir(folder);
    // An empty path must be caught here, because QDir takes it as the current directory, which
    // exists.
    if (folder.isEmpty() || !dir.exists()) return rows;
    dir.setNameFilters({prefix + platform::db::databaseFilePattern()});
    // Without QDir::Hidden a database with the hidden attribute would be left out.
    dir.setFilter(QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : dir.entryInfoList()) {
        const QDateTime modified = info.lastModified();
        // The year comes first, so an older file costs no opening.
        if (modified.date().year() < fromYear) continue;
        rows.push_back({companyNameOfFile(info.absoluteFilePath(), ohjelmaKoodi), info.fileName(),
                        modified, info.size()});
    }
    sortDatabaseFiles(rows, 1);
    return rows;
}

void sortDatabaseFiles(std::vector<DatabaseFile>& rows, int column) {
    const auto byText = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    // Stable, so rows that compare equal keep their earlier order: sorting by file and then by
    // company leaves each company's files in file order.
    std::stable_sort(rows.begin(), rows.end(), [&](const DatabaseFile& a, const DatabaseFile& b) {
        switch (column) {
            case 2:
                return byText(a.fileName, b.fileName);
            case 3:
                return a.modified < b.modified;
            case 4:
                return a.size < b.size;
            default:
                return byText(a.company, b.company);
        }
    });
}

QString modifiedText(const QDateTime& modified) {
    return core::userLocale().toString(modified.date(), QLocale::ShortFormat);
}

QString sizeText(qint64 size) { return core::userLocale().toString(size); }

}  // namespace kx::admin::backup
