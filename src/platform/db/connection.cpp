#include "platform/db/connection_p.h"

#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"
#include "platform/db/sql_dialect.h"
#include "platform/db/sql_scan_p.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <mutex>

namespace kx::platform::db::detail {

namespace {

// Long enough to ride over another program's short write, short enough that
// a file held open exclusively is reported while the user still waits.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxIdleStatements = 64;
constexpr int kMaxNameFixes = 8;
// Marks the files this program makes ("KX47").
constexpr int kApplicationId = 0x4B583437;

struct Registry {
    std::recursive_mutex mutex;
    std::map<QString, std::weak_ptr<Connection>> byKey;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Statements of the program may read and write data and define tables, but
// never steer the engine itself: transactions belong to the workspace,
// ATTACH would create files, and PRAGMA reaches the engine's settings.
int authorize(void* self, int action, const char*, const char*, const char*, const char*) {
    if (!static_cast<Connection*>(self)->programStatementPrepare_) return SQLITE_OK;
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_PRAGMA:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
    }
}

// What the file's first bytes say it is, before the engine touches it.
enum class FileKind { SQLite, Access, Other, Unreadable };

FileKind inspectFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Unreadable;
    const QByteArray head = f.read(100);
    if (head.size() == 100 && head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    const QByteArray signature = head.mid(4, 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB") return FileKind::Access;
    return FileKind::Other;
}

QString afterPrefix(const QString& message, const QString& prefix) {
    return message.startsWith(prefix) ? message.mid(prefix.size()).trimmed() : QString();
}

QString unquote(QString name) {
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') &&
        name.back() == name.front())
        name = name.mid(1, name.size() - 2);
    if (name.startsWith(QStringLiteral("main."))) name = name.mid(5);
    return name;
}

// "T.a, T.b" of a constraint message: the table and the first column.
std::pair<QString, QString> constraintTarget(const QString& message) {
    const QString rest = message.section(u':', 1).trimmed();
    const QString first = rest.section(u',', 0, 0).trimmed();
    return {first.section(u'.', 0, 0), first.section(u'.', 1)};
}

[[noreturn]] void raiseMapped(int rc, const QString& message, const QString& file,
                              const QString& statement) {
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_CONSTRAINT: {
            const auto [table, column] = constraintTarget(message);
            switch (rc) {
                case SQLITE_CONSTRAINT_PRIMARYKEY:
                case SQLITE_CONSTRAINT_UNIQUE:
                    throwDbError(DbMessage::DuplicateKey, {table});
                case SQLITE_CONSTRAINT_NOTNULL:
                    throwDbError(DbMessage::RequiredField, {column});
                case SQLITE_CONSTRAINT_FOREIGNKEY:
                    throwDbError(DbMessage::RelatedRecordRequired);
                default:
                    throwDbError(DbMessage::ValidationRule);
            }
        }
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throwDbError(DbMessage::Locked, {file});
        case SQLITE_READONLY:
            throwDbError(DbMessage::ReadOnlyDatabase, {file});
        case SQLITE_FULL:
            throwDbError(DbMessage::DiskFull, {file});
        case SQLITE_IOERR:
            throwDbError(DbMessage::DiskError, {file});
        case SQLITE_CORRUPT:
            throwDbError(DbMessage::DatabaseDamaged, {file});
        case SQLITE_NOTADB:
            throwDbError(DbMessage::NotDatabase, {file});
        case SQLITE_CANTOPEN:
            throwDbError(DbMessage::CannotOpen, {file});
        case SQLITE_PERM:
            throwDbError(DbMessage::CannotOpen, {file});
        case SQLITE_AUTH:
            throwDbError(DbMessage::InvalidStatement);
        default:
            break;
    }
    QString name;
    if (!(name = afterPrefix(message, QStringLiteral("no such table:"))).isEmpty())
        throwDbError(DbMessage::TableNotFound, {unquote(name)});
    if (!(name = afterPrefix(message, QStringLiteral("no such column:"))).isEmpty())
        throwDbError(DbMessage::UnknownColumnInSql, {unquote(name)});
    if (!(name = afterPrefix(message, QStringLiteral("duplicate column name:"))).isEmpty())
        throwDbError(DbMessage::FieldDefinedTwice, {unquote(name)});
    if (!(name = afterPrefix(message, QStringLiteral("no such function:"))).isEmpty())
        throwDbError(DbMessage::UndefinedFunction, {unquote(name)});
    if (!(name = afterPrefix(message, QStringLiteral("no such index:"))).isEmpty())
        throwDbError(DbMessage::ObjectNotFound, {unquote(name)});
    if (!(name = afterPrefix(message, QStringLiteral("ambiguous column name:"))).isEmpty())
        throwDbError(DbMessage::AmbiguousField, {unquote(name)});
    static const QRegularExpression exists(
        QStringLiteral(R"(^(table|index) (.+) already exists$)"));
    if (const auto m = exists.match(message); m.hasMatch())
        throwDbError(m.captured(1) == u"table" ? DbMessage::TableExists : DbMessage::IndexExists,
                     {unquote(m.captured(2))});
    if (message.contains(QStringLiteral("syntax error")) ||
        message.startsWith(QStringLiteral("incomplete input")) ||
        message.startsWith(QStringLiteral("unrecognized token")))
        throwDbError(DbMessage::SyntaxInQuery, {statement});
    throwDbError(DbMessage::EngineError, {message});
}

bool onlySeparatorsLeft(const char* tail) {
    if (!tail) return true;
    for (const SqlToken& t : scanSql(QString::fromUtf8(tail)))
        if (!(t.kind == SqlToken::Punct && t.text == u";")) return false;
    return true;
}

}  // namespace

QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::shared_ptr<Connection> Connection::acquire(const QString& path, bool exclusive) {
    if (path.trimmed().isEmpty()) throwDbError(DbMessage::InvalidPath, {path});
    const QFileInfo info(path);
    if (!info.exists()) throwDbError(DbMessage::FileNotFound, {path});
    if (info.isDir()) throwDbError(DbMessage::InvalidPath, {path});
    const QString key = info.canonicalFilePath();

    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(registry().mutex);
        if (auto existing = registry().byKey[key].lock()) {
            if (existing->exclusive_) throwDbError(DbMessage::OpenedExclusively, {path});
            if (exclusive) throwDbError(DbMessage::FileInUse, {path});
            return existing;
        }
        c.reset(new Connection);
        c->fileName_ = path;
        c->openFile(info.absoluteFilePath(), key, exclusive, false);
        registry().byKey[key] = c;
    }
    workspaceAdopt(c);
    return c;
}

std::shared_ptr<Connection> Connection::createFile(const QString& path) {
    if (path.trimmed().isEmpty()) throwDbError(DbMessage::InvalidPath, {path});
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) throwDbError(DbMessage::DatabaseExists, {path});
    if (!info.absoluteDir().exists()) throwDbError(DbMessage::InvalidPath, {path});

    std::shared_ptr<Connection> c(new Connection);
    c->fileName_ = path;
    c->openFile(info.absoluteFilePath(), QString(), false, true);
    c->key_ = QFileInfo(info.absoluteFilePath()).canonicalFilePath();
    {
        std::lock_guard lock(registry().mutex);
        registry().byKey[c->key_] = c;
    }
    workspaceAdopt(c);
    return c;
}

std::vector<std::shared_ptr<Connection>> Connection::live() {
    std::vector<std::shared_ptr<Connection>> out;
    std::lock_guard lock(registry().mutex);
    for (auto& [key, weak] : registry().byKey)
        if (auto c = weak.lock()) out.push_back(std::move(c));
    return out;
}

std::shared_ptr<Connection> Connection::find(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return nullptr;
    std::lock_guard lock(registry().mutex);
    const auto it = registry().byKey.find(info.canonicalFilePath());
    return it == registry().byKey.end() ? nullptr : it->second.lock();
}

void Connection::openFile(const QString& absolutePath, const QString& key, bool exclusive,
                          bool create) {
    key_ = key;
    exclusive_ = exclusive;
    if (!create) {
        switch (inspectFile(absolutePath)) {
            case FileKind::SQLite:
                break;
            case FileKind::Access:
                throwDbError(DbMessage::AccessDatabase, {fileName_});
            case FileKind::Other:
                throwDbError(DbMessage::NotDatabase, {fileName_});
            case FileKind::Unreadable:
                throwDbError(DbMessage::CannotOpen, {fileName_});
        }
    }
    // Read-write without CREATE: a missing file is never made by opening it.
    // The path is absolute, so it is never taken for a "file:" URI.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE |
                      (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(utf8(absolutePath).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if ((rc & 0xff) == SQLITE_CANTOPEN) throwDbError(DbMessage::CannotOpen, {fileName_});
        raiseMapped(rc, QString(), fileName_, QString());
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_set_authorizer(db_, authorize, this);

    try {
        if (create) {
            // Written at once, so the new file is a database and never an empty file.
            execInternal(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        }
        // The first read of the file: reading the schema tells a database from
        // other bytes and a file that another program holds locked.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(check);
        switch (rc & 0xff) {
            case SQLITE_ROW:
                break;
            case SQLITE_NOTADB:
                throwDbError(DbMessage::NotDatabase, {fileName_});
            case SQLITE_CORRUPT:
                throwDbError(DbMessage::DatabaseDamaged, {fileName_});
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                throwDbError(DbMessage::OpenedExclusively, {fileName_});
            default:
                raiseMapped(rc, message, fileName_, QString());
        }
        if (exclusive) {
            // The engine keeps the lock it takes now until the connection closes,
            // so no other program reads or writes the file meanwhile.
            execInternal(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            const bool writable = sqlite3_db_readonly(db_, "main") == 0;
            try {
                execInternal(writable ? QStringLiteral("BEGIN EXCLUSIVE")
                                      : QStringLiteral("BEGIN"));
                if (!writable) execInternal(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
                execInternal(QStringLiteral("COMMIT"));
            } catch (const Error& e) {
                if (e.number() == daoerr::Locked) throwDbError(DbMessage::FileInUse, {fileName_});
                throw;
            }
        }
        installJetFunctions(db_);
    } catch (...) {
        for (auto& list : idle_)
            for (sqlite3_stmt* s : list) sqlite3_finalize(s);
        idle_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() {
    for (auto& list : idle_)
        for (sqlite3_stmt* s : list) sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
    std::lock_guard lock(registry().mutex);
    const auto it = registry().byKey.find(key_);
    if (it != registry().byKey.end() && it->second.expired()) registry().byKey.erase(it);
}

bool Connection::writeProtected() const { return sqlite3_db_readonly(db_, "main") == 1; }

QString Connection::translate(const QString& jetSql) {
    const auto it = translations_.constFind(jetSql);
    if (it != translations_.constEnd()) return *it;
    QString sql = translateJet(jetSql, Dialect::SQLite);
    if (translations_.size() > 512) translations_.clear();
    translations_.insert(jetSql, sql);
    return sql;
}

sqlite3_stmt* Connection::checkout(const QString& askedSql) {
    const QString sql = corrected_.value(askedSql, askedSql);
    auto it = idle_.find(sql);
    if (it != idle_.end() && !it->empty()) {
        sqlite3_stmt* s = it->back();
        it->pop_back();
        --idleCount_;
        return s;
    }
    return prepare(sql, true);
}

sqlite3_stmt* Connection::checkoutInternal(const QString& sql) {
    auto it = idle_.find(sql);
    if (it != idle_.end() && !it->empty()) {
        sqlite3_stmt* s = it->back();
        it->pop_back();
        --idleCount_;
        return s;
    }
    return prepare(sql, false);
}

void Connection::checkin(sqlite3_stmt* stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idleCount_ >= kMaxIdleStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    idle_[QString::fromUtf8(sqlite3_sql(stmt))].push_back(stmt);
    ++idleCount_;
}

sqlite3_stmt* Connection::prepare(const QString& askedSql, bool programStatement) {
    QString sql = askedSql;
    for (int attempt = 0;; ++attempt) {
        const QByteArray text = utf8(sql);
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        programStatementPrepare_ = programStatement;
        const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        programStatementPrepare_ = false;
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            if (programStatement && (rc & 0xff) == SQLITE_ERROR && attempt < kMaxNameFixes) {
                const QString fixed = fixNameCase(sql, message);
                if (!fixed.isEmpty() && fixed != sql) {
                    sql = fixed;
                    continue;
                }
            }
            raise(rc, askedSql, message);
        }
        if (!stmt) throwDbError(DbMessage::InvalidStatement);
        if (!onlySeparatorsLeft(tail)) {
            sqlite3_finalize(stmt);
            throwDbError(DbMessage::TextAfterStatement);
        }
        // A statement is filed by its own text when it is given back, so the
        // caller's text is remembered to lead to the corrected one.
        if (sql != askedSql) corrected_.insert(askedSql, sql);
        return stmt;
    }
}

// The engine folds only ASCII letters in names; the program's names carry
// Finnish letters too ("PÄIVÄKIRJA" is the table "Päiväkirja"), so a name the
// engine does not find is looked up once more ignoring case.
QString Connection::fixNameCase(const QString& sql, const QString& message) {
    QString wrong = afterPrefix(message, QStringLiteral("no such table:"));
    QString right;
    if (!wrong.isEmpty()) {
        wrong = unquote(wrong);
        right = resolveTable(wrong);
    } else {
        wrong = afterPrefix(message, QStringLiteral("no such column:"));
        if (wrong.isEmpty()) return {};
        wrong = unquote(wrong).section(u'.', -1);
        right = resolveColumnAnyTable(wrong);
    }
    if (right.isEmpty() || right == wrong) return {};
    return replaceName(sql, wrong, right);
}

void Connection::execInternal(const QString& sql) {
    sqlite3_stmt* stmt = checkoutInternal(sql);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        checkin(stmt);
        raise(rc, sql, message);
    }
    checkin(stmt);
}

void Connection::raise(int rc, const QString& statement, const QString& message) const {
    raiseMapped(rc, message.isEmpty() && db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : message,
                fileName_, statement);
}

void Connection::registerReader(RecordsetCore* reader) {
    if (std::find(readers_.begin(), readers_.end(), reader) == readers_.end())
        readers_.push_back(reader);
}

void Connection::unregisterReader(RecordsetCore* reader) {
    readers_.erase(std::remove(readers_.begin(), readers_.end(), reader), readers_.end());
}

void Connection::settleReaders() {
    while (!readers_.empty()) {
        RecordsetCore* r = readers_.back();
        r->readRemainingRows();  // unregisters itself
        unregisterReader(r);
    }
}

void Connection::beginLevels(int level) {
    while (txLevel_ < level) {
        execInternal(txLevel_ == 0 ? QStringLiteral("BEGIN")
                                   : QStringLiteral("SAVEPOINT kx_level_%1").arg(txLevel_ + 1));
        ++txLevel_;
    }
}

void Connection::commitLevel(int level) {
    if (txLevel_ != level) return;
    if (sqlite3_get_autocommit(db_)) {
        // The engine itself rolled the transaction back after a failed write
        // (a full disk, for one): there is nothing to commit, and saying
        // otherwise would report lost writes as saved.
        txLevel_ = 0;
        throwDbError(DbMessage::NoTransaction);
    }
    execInternal(level == 1 ? QStringLiteral("COMMIT")
                            : QStringLiteral("RELEASE kx_level_%1").arg(level));
    --txLevel_;
}

void Connection::rollbackLevel(int level) {
    if (txLevel_ != level) return;
    settleReaders();
    // The level is gone whatever the engine answers: a failed rollback of the
    // outermost level leaves the engine to roll back when the connection closes.
    --txLevel_;
    noteWrite();
    if (level == 1) {
        if (!sqlite3_get_autocommit(db_)) execInternal(QStringLiteral("ROLLBACK"));
    } else {
        execInternal(QStringLiteral("ROLLBACK TO kx_level_%1").arg(level));
        execInternal(QStringLiteral("RELEASE kx_level_%1").arg(level));
    }
}

bool Connection::hasJetTextCollation() {
    if (jetText_ < 0) {
        sqlite3_stmt* s = checkoutInternal(
            QStringLiteral("SELECT 1 FROM pragma_collation_list WHERE name = 'JETTEXT'"));
        jetText_ = sqlite3_step(s) == SQLITE_ROW ? 1 : 0;
        checkin(s);
    }
    return jetText_ == 1;
}

void Connection::refreshNames() {
    sqlite3_stmt* v = checkoutInternal(QStringLiteral("PRAGMA schema_version"));
    const int version = sqlite3_step(v) == SQLITE_ROW ? sqlite3_column_int(v, 0) : -2;
    checkin(v);
    if (version == namesVersion_ && version != -2) return;
    tableNames_.clear();
    viewNames_.clear();
    sqlite3_stmt* s = checkoutInternal(QStringLiteral(
        "SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY name"));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        const bool view =
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "view") == 0;
        if (name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)) continue;
        (view ? viewNames_ : tableNames_).push_back(name);
    }
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        checkin(s);
        raise(rc, QString(), message);
    }
    checkin(s);
    namesVersion_ = version;
}

QString Connection::resolveView(const QString& name) {
    refreshNames();
    for (const QString& t : viewNames_)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
}

QStringList Connection::tableNames() {
    refreshNames();
    return tableNames_;
}

QString Connection::resolveTable(const QString& name) {
    refreshNames();
    for (const QString& t : tableNames_)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
}

QString Connection::resolveColumnAnyTable(const QString& name) {
    for (const QString& table : tableNames()) {
        sqlite3_stmt* s =
            checkoutInternal(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1)"));
        const QByteArray t = utf8(table);
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        QString found;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            if (column.compare(name, Qt::CaseInsensitive) == 0) {
                found = column;
                break;
            }
        }
        checkin(s);
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace kx::platform::db::detail
