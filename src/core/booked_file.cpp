#include "core/booked_file.h"

#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <cerrno>

namespace kx::core {

namespace db = kx::platform::db;
using kx::platform::Value;

namespace {

BookedFileHook& hook() {
    static BookedFileHook h;
    return h;
}

void stage(BookedFileStage s) {
    if (hook()) hook()(s);
}

// ".<name>.run-<32 hex digits>.tmp": the target's name and the run's id.
const QRegularExpression& temporaryPattern() {
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.run-([0-9a-f]{32})\\.tmp$"));
    return pattern;
}

QString temporaryFor(const QString& target, const QString& runId) {
    const QFileInfo info(target);
    return QStringLiteral("%1/.%2.run-%3.tmp").arg(info.absolutePath(), info.fileName(), runId);
}

platform::Error fileError(const QString& path, int error) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return platform::Error(platform::errc::PathNotFound,
                               QStringLiteral("Kansiota ei löydy: ") + path);
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return platform::Error(platform::errc::DiskFull, QStringLiteral("Levy on täynnä: ") + path);
    if (error == EACCES || error == EPERM || error == EROFS)
        return platform::Error(platform::errc::PermissionDenied,
                               QStringLiteral("Tiedostoon ei ole käyttöoikeutta: ") + path);
    return platform::Error(75, QStringLiteral("Tiedostoa ei voi tallentaa: ") + path);
}

bool sameFile(int fd, const QByteArray& native) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
           ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// An existing temporary file, locked when no live run holds it; -1 when one
// does, or it is gone or no plain file.
int takeUnheld(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, native)) return fd;
    ::close(fd);
    return -1;
}

void syncFolder(const QString& file) {
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameInto(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    syncFolder(to);
    return true;
}

void ensureTable(db::Database& database) {
    if (db::hasTable(database, kBookedFilesTable)) return;
    db::TableDef def;
    def.name = kBookedFilesTable;
    def.fields = {{QStringLiteral("RunId"), db::FieldType::Text, 32, true},
                  {QStringLiteral("Target"), db::FieldType::Memo, 0, true}};
    def.indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("RunId")}, true, true}};
    db::createTable(database, def);
}

void forget(db::Database& database, const QString& runId) {
    database.execute(QStringLiteral("DELETE FROM BookedFiles WHERE RunId = ?"), {Value(runId)});
}

}  // namespace

void setBookedFileHook(BookedFileHook h) { hook() = std::move(h); }

SettledFiles settleBookedFiles(db::Database& database, const QStringList& folders) {
    SettledFiles settled;
    if (db::Workspace::inTransaction()) return settled;
    ensureTable(database);

    QSet<QString> recorded;
    QStringList scan = folders;
    std::vector<std::pair<QString, QString>> runs;
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT RunId, Target FROM BookedFiles"), db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        runs.emplace_back(rs.value(0).toText(), rs.value(1).toText());

    for (const auto& [runId, target] : runs) {
        recorded.insert(runId);
        scan << QFileInfo(target).absolutePath();
        const QString temporary = temporaryFor(target, runId);
        if (!QFileInfo::exists(temporary)) {
            // Put in place already; only the record was left.
            forget(database, runId);
            continue;
        }
        const int fd = takeUnheld(temporary);
        if (fd < 0) continue;  // its run is still alive and places it itself
        const bool placed = renameInto(temporary, target);
        ::close(fd);
        if (!placed) continue;
        settled.placed << target;
        forget(database, runId);
    }

    scan.removeDuplicates();
    for (const QString& folder : scan) {
        if (folder.isEmpty()) continue;
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch m = temporaryPattern().match(name);
            if (!m.hasMatch() || recorded.contains(m.captured(2))) continue;
            const QString path = dir.filePath(name);
            const int fd = takeUnheld(path);
            if (fd < 0) continue;
            // Removed while locked, so no run starting now takes it for its own.
            if (::unlink(QFile::encodeName(path).constData()) == 0) settled.removed << path;
            ::close(fd);
        }
    }
    return settled;
}

void settleOutputFolder(db::Database& database, const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    try {
        settleBookedFiles(database, {folder});
    } catch (const platform::Error&) {
        // left for the next run; the run's own record tells its own error
    }
    platform::removeStaleSaveFiles(folder);
}

BookedFile::BookedFile(const QString& target, const QByteArray& bytes, platform::FileAccess access)
    : target_(QFileInfo(target).absoluteFilePath()) {
    const mode_t mode = access == platform::FileAccess::OwnerOnly ? 0600 : 0666;
    for (;;) {
        runId_ = QUuid::createUuid().toString(QUuid::Id128);
        temporary_ = temporaryFor(target_, runId_);
        const QByteArray native = QFile::encodeName(temporary_);
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            throw fileError(temporary_, errno);
        }
        // Another process's settling may have taken the name between the
        // creation and the lock: then another name is made.
        if (::flock(fd_, LOCK_EX) == 0 && sameFile(fd_, native)) break;
        ::close(fd_);
        fd_ = -1;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const platform::Error e = fileError(temporary_, n < 0 ? errno : EIO);
            ::unlink(QFile::encodeName(temporary_).constData());
            ::close(fd_);
            fd_ = -1;
            throw e;
        }
        done += n;
    }
    if (::fsync(fd_) != 0) {
        const platform::Error e = fileError(temporary_, errno);
        ::unlink(QFile::encodeName(temporary_).constData());
        ::close(fd_);
        fd_ = -1;
        throw e;
    }
    syncFolder(temporary_);
    stage(BookedFileStage::Written);
}

BookedFile::~BookedFile() {
    if (fd_ < 0) return;
    if (!committed_) ::unlink(QFile::encodeName(temporary_).constData());
    ::close(fd_);
}

void BookedFile::record(db::Database& database) {
    database.execute(QStringLiteral("INSERT INTO BookedFiles (RunId, Target) VALUES (?, ?)"),
                     {Value(runId_), Value(target_)});
}

void BookedFile::place(db::Database& database) {
    committed_ = true;
    stage(BookedFileStage::Committed);
    if (!renameInto(temporary_, target_)) throw fileError(target_, errno);
    ::close(fd_);
    fd_ = -1;
    // The file is in place; a record left behind is dropped by the next
    // settling, which finds no temporary file for it.
    try {
        forget(database, runId_);
    } catch (const platform::Error&) {
    }
}

}  // namespace kx::core
