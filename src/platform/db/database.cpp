#include "platform/db/database.h"

#include "platform/db/connection_p.h"
#include "platform/db/errors.h"
#include "platform/db/odbc_connection_p.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_p.h"
#include "platform/db/sqlite_connection_p.h"

namespace kx::platform::db {

using detail::Connection;
using detail::DatabaseAccess;
using detail::DatabaseObject;
using detail::OdbcConnection;
using detail::SqliteConnection;
using detail::StatementLease;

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
    object->connection = SqliteConnection::acquire(path, options.exclusive);
    object->name = path;
    object->options = options;
    return Database(std::move(object));
}

Database Database::create(const QString& path) {
    auto object = std::make_shared<DatabaseObject>();
    object->connection = SqliteConnection::createFile(path);
    object->name = path;
    return Database(std::move(object));
}

Database Database::openServer(const QString& connectText, OpenOptions options) {
    auto object = std::make_shared<DatabaseObject>();
    auto connection = OdbcConnection::acquire(connectText, options.exclusive);
    object->name = connection->databaseName();
    object->connection = std::move(connection);
    object->options = options;
    return Database(std::move(object));
}

Database::State Database::state() const {
    if (!d_) return State::NeverSet;
    return d_->closed() ? State::Closed : State::Open;
}

QString Database::name() const { return DatabaseAccess::open(*this).name; }

bool Database::isReadOnly() const { return DatabaseAccess::open(*this).options.readOnly; }

bool Database::isExclusive() const { return DatabaseAccess::open(*this).options.exclusive; }

bool Database::isServer() const {
    return DatabaseAccess::open(*this).connection->dialect() == Dialect::MariaDB;
}

qint64 Database::execute(const QString& jetSql, const QList<Value>& parameters) {
    DatabaseObject& o = DatabaseAccess::open(*this);
    Connection& c = *o.connection;
    // Only a column change can come back as a script of several statements;
    // every other text goes straight to the kept translation and statement.
    if (jetSql.trimmed().startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)) {
        const QString translated = c.translate(jetSql);
        if (translated.startsWith(jet::kScriptMarker)) {
            if (o.options.readOnly) throwDbError(DbMessage::ReadOnlyDatabase, {o.name});
            if (!parameters.isEmpty()) throwDbError(DbMessage::InvalidArgument);
            c.settleReaders();
            c.executeScript(translated);
            c.noteWrite();
            o.recordsAffected = 0;
            return 0;
        }
    }
    StatementLease s(c, c.checkoutJet(jetSql));

    if (s->columnCount() > 0) throwDbError(DbMessage::CannotExecuteSelect);
    const bool writes = !s->readOnly();
    if (writes) {
        if (o.options.readOnly) throwDbError(DbMessage::ReadOnlyDatabase, {o.name});
        c.settleReaders();
    }
    const int expected = s->parameterCount();
    if (parameters.size() < expected)
        throwDbError(DbMessage::TooFewParameters, {QString::number(expected)});
    if (parameters.size() > expected) throwDbError(DbMessage::InvalidArgument);
    for (int i = 0; i < expected; ++i) s->bind(i + 1, parameters[i]);

    s->step();
    const qint64 affected = s->changes();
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
