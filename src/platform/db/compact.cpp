#include "platform/db/compact.h"

#include "platform/db/errors.h"
#include "platform/db/sql_dialect.h"
#include "platform/db/sqlite_connection_p.h"
#include "platform/db/workspace.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kx::platform::db {

using detail::Connection;
using detail::DatabaseAccess;
using detail::SqliteConnection;
using detail::StatementLease;

namespace {

// The compaction's copy: ".<name>.compact-<random>.tmp" beside the file, and
// the journal the engine may keep beside the copy.
const QRegularExpression& leftoverPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.compact-[0-9a-z]+\\.tmp(-journal)?$"));
    return pattern;
}

QString journalOf(const QString& copy) { return copy + QStringLiteral("-journal"); }

// The copy is created empty (the engine writes into an empty file) and held
// with an exclusive lock for as long as the compaction runs: the lock tells
// every other process that the copy is alive, and it goes with the process
// however the process ends.
class HeldCopy {
  public:
    explicit HeldCopy(const QString& target) {
        const QFileInfo info(target);
        for (;;) {
            path_ = QStringLiteral("%1/.%2.compact-%3.tmp")
                        .arg(info.absolutePath(), info.fileName(),
                             QString::number(QRandomGenerator::global()->generate64(), 36));
            const QByteArray native = QFile::encodeName(path_);
            fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         0600);
            if (fd_ < 0) {
                if (errno == EEXIST) continue;
                throwDbError(DbMessage::DiskError, {path_});
            }
            if (::flock(fd_, LOCK_EX) != 0) {
                ::close(fd_);
                throwDbError(DbMessage::DiskError, {path_});
            }
            // A clean-up of another process may have taken the name away
            // between the creation and the lock: then another name is made.
            struct stat held, named;
            if (::fstat(fd_, &held) == 0 && ::stat(native.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return;
            ::close(fd_);
        }
    }
    ~HeldCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;
    const QString& path() const { return path_; }
    // After the rename the copy is the database itself; the lock goes.
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    QString path_;
    int fd_ = -1;
};

// Removes one leftover copy and its journal when no process holds the copy.
// False when it is held (a compaction is running) or is no plain file.
bool removeUnheldCopy(const QString& copy) {
    const QByteArray native = QFile::encodeName(copy);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
        // Removed while the lock is held, so a compaction starting now cannot
        // take this file for its own.
        removed = ::unlink(native.constData()) == 0;
        if (removed) QFile::remove(journalOf(copy));
    }
    ::close(fd);
    return removed;
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwDbError(DbMessage::DiskError, {path});
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throwDbError(DbMessage::DiskError, {path});
}

// The copy is read back by a connection of its own before it may replace anything.
void checkCopy(const QString& copy) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString problem;
    if (rc == SQLITE_OK) {
        installJetFunctions(db);  // the text indexes are ordered by its collation
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (!text || std::strcmp(text, "ok") != 0)
                problem = QString::fromUtf8(text ? text : "?");
        } else {
            problem = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(s);
    } else {
        problem = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close_v2(db);
    if (!problem.isEmpty()) throwDbError(DbMessage::DatabaseDamaged, {copy});
}

void removeTemporary(const QString& copy) {
    QFile::remove(copy);
    QFile::remove(journalOf(copy));
}

}  // namespace

QStringList removeCompactLeftovers(const QString& folder) {
    QStringList removed;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!leftoverPattern().match(name).hasMatch()) continue;
        const QString path = dir.filePath(name);
        if (name.endsWith(QStringLiteral("-journal"))) {
            // A journal whose copy is gone belongs to nothing any more.
            const QString copy = path.chopped(8);
            QFileInfo lookup(copy);
            if (!lookup.exists() && !lookup.isSymLink() && QFileInfo(path).isFile() &&
                !QFileInfo(path).isSymLink() && QFile::remove(path))
                removed << path;
            continue;
        }
        const bool hadJournal = QFileInfo::exists(journalOf(path));
        if (removeUnheldCopy(path)) {
            removed << path;
            if (hadJournal && !QFileInfo::exists(journalOf(path))) removed << journalOf(path);
        }
    }
    return removed;
}

void compactDatabase(const QString& path, const CompactOptions& options) {
    if (SqliteConnection::find(path) || Workspace::inTransaction())
        throwDbError(DbMessage::InUseByProgram, {path});
    const QFileInfo info(path);
    if (!info.exists()) throwDbError(DbMessage::FileNotFound, {path});
    // A link is followed: the file it names is the one compacted, and the link stays.
    const QString target = info.canonicalFilePath();
    // What interrupted compactions left beside it goes first; a copy that a
    // running compaction holds stays.
    removeCompactLeftovers(QFileInfo(target).absolutePath());
    const auto stage = [&](CompactStage s) {
        if (options.onStage) options.onStage(s);
    };

    // Opened exclusively: no other handle or program writes the file while
    // the copy is made and until the copy has replaced it.
    Database source = Database::open(path, {.exclusive = true});
    Connection& c = *DatabaseAccess::open(source).connection;
    std::optional<HeldCopy> held;
    QString copy;
    try {
        held.emplace(target);
        copy = held->path();
        {
            StatementLease vacuum(c, c.checkoutInternal(QStringLiteral("VACUUM INTO ?1")));
            vacuum->bind(1, Value(copy));
            vacuum->step();
        }
        stage(CompactStage::CopyWritten);

        checkCopy(copy);
        QFile::setPermissions(copy, QFileInfo(target).permissions());
        syncFile(copy);
        stage(CompactStage::CopyChecked);

        stage(CompactStage::BeforeReplace);
        if (std::rename(QFile::encodeName(copy).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throwDbError(DbMessage::EngineError, {QString::fromLocal8Bit(std::strerror(errno))});
        held->release();
    } catch (const Error& e) {
        source.close();
        if (!copy.isEmpty()) removeTemporary(copy);
        throwDbError(DbMessage::CompactFailed, e.number(), {path, e.text()});
    } catch (...) {
        source.close();
        if (!copy.isEmpty()) removeTemporary(copy);
        throw;
    }
    source.close();
    // The rename is made lasting with the folder's own entry.
    try {
        syncFile(QFileInfo(target).absolutePath());
    } catch (const Error&) {
        // The new file is in place and complete; a folder that cannot be
        // synced (some network file systems) leaves the rename to the system.
    }
}

namespace {

[[noreturn]] void throwCopyFailure(int rc, const QString& source, const QString& message) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            throwDbError(DbMessage::NotDatabase, {source});
        case SQLITE_CORRUPT:
            throwDbError(DbMessage::DatabaseDamaged, {source});
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throwDbError(DbMessage::OpenedExclusively, {source});
        case SQLITE_CANTOPEN:
            throwDbError(DbMessage::CannotOpen, {source});
        case SQLITE_FULL:
        case SQLITE_IOERR:
            throwDbError(DbMessage::DiskError, {source});
        default:
            throwDbError(DbMessage::EngineError, {message});
    }
}

}  // namespace

void copyDatabaseFile(const QString& source, const QString& target) {
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || sourceInfo.isDir()) throwDbError(DbMessage::FileNotFound, {source});
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists()) throwDbError(DbMessage::InvalidPath, {target});
    removeCompactLeftovers(targetInfo.absolutePath());

    HeldCopy held(targetInfo.absoluteFilePath());
    const QString copy = held.path();
    sqlite3* db = nullptr;
    try {
        int rc = sqlite3_open_v2(QFile::encodeName(sourceInfo.absoluteFilePath()).constData(), &db,
                                 SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) throwCopyFailure(rc, source, QString::fromUtf8(sqlite3_errstr(rc)));
        // A writer of another program holds its lock only for a moment.
        sqlite3_busy_timeout(db, 10000);
        // The indexes are rebuilt in the copy by the program's own collation.
        installJetFunctions(db);
        sqlite3_stmt* vacuum = nullptr;
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray name = QFile::encodeName(copy);
            sqlite3_bind_text(vacuum, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(vacuum);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(vacuum);
        sqlite3_close_v2(db);
        db = nullptr;
        if (rc != SQLITE_OK) throwCopyFailure(rc, source, message);

        checkCopy(copy);
        QFile::setPermissions(copy, sourceInfo.permissions());
        syncFile(copy);
        if (std::rename(QFile::encodeName(copy).constData(),
                        QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0)
            throwDbError(DbMessage::EngineError, {QString::fromLocal8Bit(std::strerror(errno))});
        held.release();
    } catch (...) {
        if (db) sqlite3_close_v2(db);
        removeTemporary(copy);
        throw;
    }
    try {
        syncFile(targetInfo.absolutePath());
    } catch (const Error&) {
        // The copy is complete in its place; the rename is left to the system.
    }
}

QStringList integrityCheck(const Database& db) {
    return DatabaseAccess::open(db).connection->integrityProblems();
}

}  // namespace kx::platform::db
