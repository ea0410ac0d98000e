#pragma once

#include <QString>
#include <QStringList>

namespace kx::runtime {

// Collects the files of one archive and its settings, then builds it. The
// usual life: create, set ZipFileName, RootDirectory and UpdatingZip, add the
// paths, call MakeZipFile and on a non-zero result show GetLastMessage.
class CGZipFiles {
  public:
    // Errors of the class (kx::platform::Error numbers).
    static constexpr int ErrAlreadyListed = 2001;  // "File is already in Zip List"
    static constexpr int ErrNotListed = 2002;      // "File is not in Zip List"
    // The most names one archive takes.
    static constexpr int MaxFiles = 100;

    CGZipFiles();

    bool RecurseFolders() const { return recurse_; }
    void setRecurseFolders(bool bRecurse) { recurse_ = bRecurse; }
    QString ZipFileName() const { return zipFileName_; }
    void setZipFileName(const QString& sZipFileName) { zipFileName_ = sZipFileName; }
    // Kept and read back only: archives are never encrypted.
    bool Encrypted() const { return encrypt_; }
    void setEncrypted(bool bEncrypt) { encrypt_ = bEncrypt; }
    // Kept and read back only: hidden files met while recursing are left out.
    bool IncludeSystemFiles() const { return includeSystem_; }
    void setIncludeSystemFiles(bool bInclude) { includeSystem_ = bInclude; }
    // The number of listed files.
    int ZipFileCount() const { return static_cast<int>(files_.size()); }
    // The folder relative names are taken from; "/" at first.
    QString RootDirectory() const { return rootDir_; }
    void setRootDirectory(const QString& sRootDir) { rootDir_ = sRootDir; }
    bool UpdatingZip() const { return updating_; }
    void setUpdatingZip(bool bUpdating) { updating_ = bUpdating; }

    // Appends a file; a name already listed (letter case ignored) fails with
    // 2001 and leaves the list as it was.
    void AddFile(const QString& sFileName);
    // Takes a file off the list; a name not listed fails with 2002.
    void RemoveFile(const QString& sFileName);
    const QStringList& files() const { return files_; }

    // Builds the archive: 0 on success, -99 for a failure of the class itself
    // (more than 100 files, no archive name, an unexpected failure), otherwise
    // the zip library's code. The entries carry the file names alone.
    int MakeZipFile();
    QString GetLastMessage() const;

  private:
    int indexOf(const QString& name) const;

    QStringList files_;
    QString zipFileName_;
    QString rootDir_;
    bool recurse_ = false;
    bool encrypt_ = false;
    bool includeSystem_ = false;
    bool updating_ = false;
};

}  // namespace kx::runtime
