#include "platform/atomic_file.h"

#include "platform/error.h"
#include "platform/folder_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

namespace kx::platform {

namespace {

QString say(const char* finnish, const char* english) {
    return QString::fromUtf8(englishTexts() ? english : finnish);
}

Error writeError(const QString& path, const QFileDevice& file, int error) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return Error(errc::PathNotFound, say("Kansiota ei löydy: ", "Path not found: ") + path);
    if (error == ENOSPC || error == EFBIG || error == EDQUOT ||
        file.error() == QFileDevice::ResourceError)
        return Error(errc::DiskFull, say("Levy on täynnä: ", "Disk full: ") + path);
    if (error == EACCES || error == EPERM || error == EROFS ||
        file.error() == QFileDevice::PermissionsError)
        return Error(errc::PermissionDenied,
                     say("Tiedostoon ei ole käyttöoikeutta: ", "Permission denied: ") + path);
    return Error(75, say("Tiedostoa ei voi tallentaa: ", "Path/File access error: ") + path +
                         QStringLiteral(" (") + file.errorString() + u')');
}

}  // namespace

// Passes writes on to the temporary file and keeps the system's reason of the
// first one that fell short: the file device keeps only a generic error, and
// a full disk must be told from a refused write.
class AtomicFile::Device final : public QIODevice {
  public:
    explicit Device(AtomicFile& owner) : owner_(owner) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        errno = 0;
        const qint64 n = owner_.file_->write(data, size);
        if (n != size && owner_.writeErrno_ == 0) owner_.writeErrno_ = errno ? errno : EIO;
        return n;
    }

  private:
    AtomicFile& owner_;
};

namespace {

const QRegularExpression& saveFilePattern() {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.kxsave-[0-9a-z]+\\.tmp$"));
    return pattern;
}

bool sameFile(int fd, const QByteArray& native) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
           ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void syncFolderOf(const QString& file) {
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const QString& path, FileAccess access) : path_(path) {
    const QFileInfo info(path);
    // A link is written through: the file it names is the one replaced.
    target_ = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo target(target_);
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target_).constData(), &old) == 0;
    // A new file in a folder of company files is at least as open to the
    // folder's users as those files are (the owner always writes it), never
    // narrower than the system gives a new file.
    const std::optional<mode_t> shared = access == FileAccess::OwnerOnly || replacing
                                             ? std::nullopt
                                             : companyFilesAccess(target.absolutePath(), target_);
    const mode_t mode = access == FileAccess::OwnerOnly ? mode_t(0600)
                        : replacing                     ? mode_t(old.st_mode & 07777)
                        : shared                        ? mode_t(*shared | 0600 | defaultFileMode())
                                                        : mode_t(0666);
    // A write of this file that was cut short (the program killed) left its
    // temporary here, wherever the user chose to write: it may hold the
    // whole content, so it goes before the new one is made. A temporary a
    // live write holds is left to it.
    removeStaleSaveFiles(target.absolutePath(), target.fileName());
    file_ = std::make_unique<QFile>();
    for (;;) {
        temporary_ = QStringLiteral("%1/.%2.kxsave-%3.tmp")
                         .arg(target.absolutePath(), target.fileName(),
                              QString::number(QRandomGenerator::global()->generate64(), 36));
        const QByteArray native = QFile::encodeName(temporary_);
        errno = 0;
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     access == FileAccess::OwnerOnly ? 0600 : 0666);
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            throw writeError(path_, *file_, errno);
        }
        // A clean-up of another process may have taken the name between the
        // creation and the lock: then another name is made.
        if (::flock(fd_, LOCK_EX) == 0 && sameFile(fd_, native)) break;
        ::close(fd_);
        fd_ = -1;
    }
    // The mode before the first byte: the owner's alone for a password, the
    // old file's for a file that replaces one.
    if ((access == FileAccess::OwnerOnly || replacing || shared) && ::fchmod(fd_, mode) != 0) {
        const int error = errno;
        abandon();
        throw writeError(path_, *file_, error);
    }
    if (!file_->open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle)) {
        abandon();
        throw writeError(path_, *file_, EIO);
    }
    device_ = std::make_unique<Device>(*this);
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
    if (fd_ < 0) return;
    if (file_) file_->close();
    ::unlink(QFile::encodeName(temporary_).constData());
    ::close(fd_);
    fd_ = -1;
}

QIODevice& AtomicFile::device() { return *device_; }

void AtomicFile::write(const QByteArray& bytes) {
    if (device_->write(bytes) != bytes.size()) {
        const Error e = writeError(path_, *file_, writeErrno_);
        abandon();
        throw e;
    }
}

void AtomicFile::commit() {
    errno = 0;
    // A write through device() that failed is remembered by the device and
    // makes commit() refuse; the error then tells why.
    int error = writeErrno_;
    if (error == 0 && file_->error() != QFileDevice::NoError) error = EIO;
    if (error == 0 && fd_ >= 0 && ::fsync(fd_) != 0) error = errno;
    if (error == 0 && fd_ >= 0 &&
        ::rename(QFile::encodeName(temporary_).constData(),
                 QFile::encodeName(target_).constData()) != 0)
        error = errno;
    if (fd_ < 0) error = EIO;
    if (error != 0) {
        const Error e = writeError(path_, *file_, error);
        abandon();
        throw e;
    }
    syncFolderOf(target_);
    file_->close();
    ::close(fd_);  // the lock goes with it
    fd_ = -1;
}

QStringList removeStaleSaveFiles(const QString& folder, const QString& fileName) {
    QStringList removed;
    const QDir dir(folder);
    const QString prefix =
        fileName.isEmpty() ? QString() : u'.' + fileName + QStringLiteral(".kxsave-");
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!saveFilePattern().match(name).hasMatch()) continue;
        if (!prefix.isEmpty() && !name.startsWith(prefix)) continue;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Removed while locked, so a write starting now cannot take it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, native) &&
            ::unlink(native.constData()) == 0)
            removed << path;
        ::close(fd);
    }
    return removed;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    AtomicFile file(path, access);
    file.write(bytes);
    file.commit();
}

}  // namespace kx::platform
