#pragma once

// The payment file of a run: written under a temporary name beside its
// place while the bookings are still pending, and renamed into place only
// after they are committed. Leaving the scope without place() removes the
// temporary file, so a refused or failed run leaves no file behind.

#include <QByteArray>
#include <QString>

namespace kx::purchases {

class PendingFile {
  public:
    explicit PendingFile(QString path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes the bytes into the temporary file. Throws kx::platform::Error
    // (76 no such folder, 70 no access, 75 other failures).
    void write(const QByteArray& bytes);
    // Renames the temporary file into place, replacing a file of the name.
    void place();
    void discard();

    const QString& path() const { return path_; }
    const QString& temporaryPath() const { return temporary_; }

  private:
    QString path_;
    QString temporary_;
    bool placed_ = false;
};

// True when the bytes are a well-formed XML document; why gets the parser's
// first complaint otherwise.
bool wellFormedXml(const QByteArray& bytes, QString* why = nullptr);

}  // namespace kx::purchases
