#include "platform/folder_access.h"

#include "platform/db/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kx::platform {

mode_t defaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<mode_t> companyFilesAccess(const QString& folder, const QString& except) {
    const QDir dir(folder);
    const QString skipped = except.isEmpty() ? QString() : QFileInfo(except).absoluteFilePath();
    std::optional<mode_t> access;
    for (const QString& name : dir.entryList({db::databaseFilePattern()}, QDir::Files)) {
        const QString path = dir.absoluteFilePath(name);
        if (path == skipped) continue;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        access = access.value_or(0) | (info.st_mode & 0666);
    }
    return access;
}

}  // namespace kx::platform
