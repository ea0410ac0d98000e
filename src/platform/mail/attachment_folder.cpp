#include "platform/mail/attachment_folder.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::platform::mail {

namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

[[noreturn]] void refuse(const QString& folder) {
    throw Error(ErrAttachmentFolder,
                englishTexts() ? u"The folder for e-mail attachments cannot be used: "_s + folder
                               : u"Sähköpostin liitteiden kansiota ei voi käyttää: "_s + folder);
}

}  // namespace

void setAttachmentFolder(const QString& folder) { overrideFolder() = folder; }

QString attachmentFolder() {
    QString folder = overrideFolder();
    if (folder.isEmpty()) {
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty()) runtime = QDir::tempPath();
        folder = runtime + u"/kx4700-mail"_s;
    }
    while (folder.endsWith(u'/')) folder.chop(1);
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) refuse(folder);
    struct stat info {};
    // lstat: a link put in the folder's place would lead the files elsewhere.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        refuse(folder);
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) refuse(folder);
    return folder + u'/';
}

}  // namespace kx::platform::mail
