#include "platform/db/compact.h"

#include "platform/db/errors.h"
#include "platform/db/sql_dialect.h"
#include "platform/db/sqlite_connection_p.h"
#include "platform/db/workspace.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kx::platform::db {

using detail::Connection;
using detail::DatabaseAccess;
using detail::SqliteConnection;
using detail::StatementLease;

namespace {

QString temporaryNameBeside(const QString& target) {
    const QFileInfo info(target);
    for (;;) {
        const QString name =
            QStringLiteral("%1/.%2.compact-%3.tmp")
                .arg(info.absolutePath(), info.fileName(),
                     QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!QFileInfo::exists(name)) return name;
    }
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
    QFile::remove(copy + QStringLiteral("-journal"));
}

}  // namespace

void compactDatabase(const QString& path, const CompactOptions& options) {
    if (SqliteConnection::find(path) || Workspace::inTransaction())
        throwDbError(DbMessage::InUseByProgram, {path});
    const QFileInfo info(path);
    if (!info.exists()) throwDbError(DbMessage::FileNotFound, {path});
    // A link is followed: the file it names is the one compacted, and the link stays.
    const QString target = info.canonicalFilePath();
    const QString copy = temporaryNameBeside(target);
    const auto stage = [&](CompactStage s) {
        if (options.onStage) options.onStage(s);
    };

    // Opened exclusively: no other handle or program writes the file while
    // the copy is made and until the copy has replaced it.
    Database source = Database::open(path, {.exclusive = true});
    Connection& c = *DatabaseAccess::open(source).connection;
    try {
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
    } catch (const Error& e) {
        source.close();
        removeTemporary(copy);
        throwDbError(DbMessage::CompactFailed, e.number(), {path, e.text()});
    } catch (...) {
        source.close();
        removeTemporary(copy);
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

QStringList integrityCheck(const Database& db) {
    return DatabaseAccess::open(db).connection->integrityProblems();
}

}  // namespace kx::platform::db
