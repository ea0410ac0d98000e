#pragma once

// Files the program writes are written whole or not at all: the bytes go to
// a temporary file beside the target, which replaces the target only when
// every byte reached the disk. A failure (a missing folder, no permission, a
// full disk) leaves the old file as it was and no temporary file behind, and
// is the program's error with the file's name: 76 path not found, 70
// permission denied, 61 disk full, 75 any other.

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace kx::platform {

// Who may read the finished file. OwnerOnly (mode 0600) is for files that
// carry a password: the temporary file gets that mode before the first byte
// is written, whatever an old file of that name allowed.
enum class FileAccess { Default, OwnerOnly };

class AtomicFile {
  public:
    // Opens the temporary file; throws when the target cannot be written.
    explicit AtomicFile(const QString& path, FileAccess access = FileAccess::Default);
    ~AtomicFile();  // not committed: the temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where the content goes. Writes are unbuffered, so a short write is
    // seen at once and no cut file can be committed.
    QIODevice& device();
    // Writes all of the bytes or throws.
    void write(const QByteArray& bytes);
    // Puts the file in place of the target; throws when anything written
    // before failed or the rename fails.
    void commit();
    const QString& path() const { return path_; }

  private:
    class Device;
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<Device> device_;
    int writeErrno_ = 0;  // of the first write that fell short
};

// The whole file in one call.
void writeFileAtomically(const QString& path, const QByteArray& bytes,
                         FileAccess access = FileAccess::Default);

}  // namespace kx::platform
