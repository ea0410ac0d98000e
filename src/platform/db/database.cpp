#include "platform/db/database.h"

#include "platform/db/connection_p.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_p.h"

#include <sqlite3.h>

namespace kx::platform::db {

using detail::Connection;
using detail::DatabaseAccess;
using detail::DatabaseObject;

namespace detail {

DatabaseObject& DatabaseAccess::open(const Database& db) {
    if (!db.d_) throwDbError(DbMessage::ObjectNotSet);
    if (db.d_->closed()) throwDbError(DbMessage::ObjectClosed);
    return *db.d_;
}

std::shared_ptr<DatabaseObject> DatabaseAccess::shared(const Database& db) {
    open(db);
    return db.d_;
}

}  // namespace detail

Database::Database() = default;
Database::~Database() = default;
Database::Database(const Database&) = default;
Database& Database::operator=(const Database&) = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<DatabaseObject> d) : d_(std::move(d)) {}

Database Database::open(const QString& path, OpenOptions options) {
    auto object = std::make_shared<DatabaseObject>();
    object->connection = Connection::acquire(path, options.exclusive);
    object->name = path;
    object->options = options;
    return Database(std::move(object));
}

Database Database::create(const QString& path) {
    auto object = std::make_shared<DatabaseObject>();
    object->connection = Connection::createFile(path);
    object->name = path;
    return Database(std::move(object));
}

Database::State Database::state() const {
    if (!d_) return State::NeverSet;
    return d_->closed() ? State::Closed : State::Open;
}

QString Database::name() const { return DatabaseAccess::open(*this).name; }

bool Database::isReadOnly() const { return DatabaseAccess::open(*this).options.readOnly; }

bool Database::isExclusive() const { return DatabaseAccess::open(*this).options.exclusive; }

qint64 Database::execute(const QString& jetSql, const QList<Value>& parameters) {
    DatabaseObject& o = DatabaseAccess::open(*this);
    Connection& c = *o.connection;
    sqlite3_stmt* s = c.checkout(c.translate(jetSql));
    struct Giveback {
        Connection& c;
        sqlite3_stmt* s;
        ~Giveback() { c.checkin(s); }
    } giveback{c, s};

    if (sqlite3_column_count(s) > 0) throwDbError(DbMessage::CannotExecuteSelect);
    const bool writes = !sqlite3_stmt_readonly(s);
    if (writes) {
        if (o.options.readOnly) throwDbError(DbMessage::ReadOnlyDatabase, {o.name});
        c.settleReaders();
    }
    const int expected = sqlite3_bind_parameter_count(s);
    if (parameters.size() < expected)
        throwDbError(DbMessage::TooFewParameters, {QString::number(expected)});
    if (parameters.size() > expected) throwDbError(DbMessage::InvalidArgument);
    for (int i = 0; i < expected; ++i) detail::bindValue(s, i + 1, parameters[i]);

    sqlite3* db = c.handle();
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) c.raise(rc, jetSql);
    // DDL leaves the engine's count of the last statement as it was.
    const qint64 affected = sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
    if (writes) c.noteWrite();
    o.recordsAffected = affected;
    return affected;
}

qint64 Database::recordsAffected() const { return DatabaseAccess::open(*this).recordsAffected; }

Recordset Database::openRecordset(const QString& source, RecordsetType type,
                                  const QList<Value>& parameters) {
    std::shared_ptr<DatabaseObject> object = DatabaseAccess::shared(*this);
    auto core = std::make_shared<detail::RecordsetCore>(object, source, type, parameters);
    auto& list = object->recordsets;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
               list.end());
    list.push_back(core);
    Recordset rs;
    rs.d_ = std::move(core);
    return rs;
}

void Database::close() {
    if (!d_) throwDbError(DbMessage::ObjectNotSet);
    if (d_->closed()) return;
    for (const auto& weak : d_->recordsets)
        if (auto rs = weak.lock()) rs->close();
    d_->recordsets.clear();
    d_->connection.reset();
}

bool Database::sharesConnectionWith(const Database& other) const {
    return d_ && other.d_ && !d_->closed() && d_->connection == other.d_->connection;
}

int liveConnectionCount() { return int(Connection::live().size()); }

}  // namespace kx::platform::db
