#include "platform/atomic_file.h"

#include "platform/error.h"

#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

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

AtomicFile::AtomicFile(const QString& path, FileAccess access)
    : path_(path), file_(std::make_unique<QSaveFile>(path)) {
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw writeError(path_, *file_, errno);
    if (access == FileAccess::OwnerOnly && ::fchmod(file_->handle(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        file_->cancelWriting();
        throw writeError(path_, *file_, error);
    }
    device_ = std::make_unique<Device>(*this);
}

AtomicFile::~AtomicFile() {
    if (file_ && file_->isOpen()) file_->cancelWriting();
}

QIODevice& AtomicFile::device() { return *device_; }

void AtomicFile::write(const QByteArray& bytes) {
    if (device_->write(bytes) != bytes.size()) {
        const Error e = writeError(path_, *file_, writeErrno_);
        file_->cancelWriting();
        throw e;
    }
}

void AtomicFile::commit() {
    errno = 0;
    // A write through device() that failed is remembered by the device and
    // makes commit() refuse; the error then tells why.
    if (writeErrno_ != 0 || file_->error() != QFileDevice::NoError || !file_->commit()) {
        const int error = writeErrno_ ? writeErrno_ : errno;
        const Error e = writeError(path_, *file_, error);
        file_->cancelWriting();
        throw e;
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    AtomicFile file(path, access);
    file.write(bytes);
    file.commit();
}

}  // namespace kx::platform
