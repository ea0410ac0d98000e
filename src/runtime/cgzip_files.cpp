/*
 * Keeps the list of names for one archive and hands it, with the settings, to ZipArchive in a
 * single call. Adding and removing look names up through the same search, and a refused name is
 * thrown as an error. Building reports by its result instead: the exceptions it catches end as a
 * message in the module's shared text and the code -99.
 */
#include "runtime/cgzip_files.h"

#include "platform/error.h"
#include "runtime/cgzip_code_module.h"

#include <exception>

namespace kx::runtime {

CGZipFiles::CGZipFiles() : rootDir_(QStringLiteral("/")) {}

// A linear search that ignores letter case, so "A.txt" and "a.TXT" count as one name even where
// the file system keeps them apart.
int CGZipFiles::indexOf(const QString& name) const {
    for (int i = 0; i < files_.size(); ++i)
        if (files_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void CGZipFiles::AddFile(const QString& sFileName) {
    if (indexOf(sFileName) >= 0)
        throw kx::platform::Error(ErrAlreadyListed, QStringLiteral("File is already in Zip List"));
    files_.append(sFileName);
}

void CGZipFiles::RemoveFile(const QString& sFileName) {
    const int i = indexOf(sFileName);
    if (i < 0) throw kx::platform::Error(ErrNotListed, QStringLiteral("File is not in Zip List"));
    files_.removeAt(i);
}

int CGZipFiles::MakeZipFile() {
    try {
        // Exactly 100 names still pass; 101 are refused before the library is called.
        if (files_.size() > MaxFiles) {
            SetLastMessage(
                QStringLiteral("Too many files for one zip archive (at most %1)").arg(MaxFiles));
            return ZipOwnFailure;
        }
        if (zipFileName_.trimmed().isEmpty()) {
            SetLastMessage(QStringLiteral("No zip file name given"));
            return ZipOwnFailure;
        }
        // Encryption and system files are not handed on: the archive is never
        // encrypted and hidden files met while recursing stay out.
        return ZipArchive(files_, zipFileName_, /*junkFolderNames=*/true, recurse_, updating_,
                          /*freshenZip=*/false, rootDir_);
    } catch (const kx::platform::Error& e) {
        SetLastMessage(QStringLiteral("Error %1: %2").arg(e.number()).arg(e.text()));
    } catch (const std::exception& e) {
        SetLastMessage(QString::fromUtf8(e.what()));
    }
    return ZipOwnFailure;
}

QString CGZipFiles::GetLastMessage() const { return kx::runtime::GetLastMessage(); }

}  // namespace kx::runtime
