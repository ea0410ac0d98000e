#pragma once

// A database handle as the program's routines use one: each procedure keeps
// its own handle, opens the current company database into it, runs
// statements and opens recordsets through it, and closes it. Copies of a
// handle are the same object (closing one closes them all), the way object
// variables behaved. Every handle opened on the same file in this process
// shares one engine connection, so that a workspace transaction begun by one
// routine covers what the routines it calls write through their own handles.
// The same holds for server databases opened on one connection text.

#include "platform/value.h"

#include <QList>
#include <QString>
#include <memory>

namespace kx::platform::db {

class Recordset;

namespace detail {
struct DatabaseObject;
struct DatabaseAccess;
}  // namespace detail

// The DAO recordset types the program uses.
enum class RecordsetType : int {
    Dynaset = 2,   // updatable for a table or a one-table SELECT; rows show later changes
    Snapshot = 4,  // a read-only copy of the rows as they were read
};

struct OpenOptions {
    bool exclusive = false;  // no other handle or program may have the file open meanwhile
    bool readOnly = false;   // this handle never writes
};

class Database {
  public:
    enum class State { NeverSet, Open, Closed };

    Database();  // never set
    ~Database();
    Database(const Database&);
    Database& operator=(const Database&);
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;

    // Opens an existing database file. Never creates one: a missing file is
    // Error 3024, a file that is not a database 3343 (with its own text for
    // a Microsoft Access file), a file another program holds exclusively
    // 3356, an exclusive open of a file already in use 3045. The message
    // names the file, and nothing on disk is changed by a failed open.
    static Database open(const QString& path, OpenOptions options = {});
    // Creates a new, empty database file and opens it; refuses a file that
    // already exists (3204).
    static Database create(const QString& path);
    // Opens a server database through an ODBC connection text ("DSN=...;
    // UID=...;PWD=..." or a text without a data source name, "DRIVER=...;
    // ..."; the "ODBC;" that leads a connect string may stand before it).
    // Every handle opened on the same text shares one connection. A failed
    // login or a server that cannot be reached is Error 3151 with the
    // server's or the driver's own words; the password never shows.
    static Database openServer(const QString& connectText, OpenOptions options = {});

    State state() const;
    bool isOpen() const { return state() == State::Open; }
    // The file name as it was opened; for a server database the database's
    // name on the server. Error 91 on a handle never set, 3420 on a closed
    // one: the two conditions the opening routine tells apart.
    QString name() const;
    bool isReadOnly() const;
    bool isExclusive() const;
    // Whether the database is a server database (openServer).
    bool isServer() const;

    // Runs one Jet SQL action statement (INSERT, UPDATE, DELETE, DDL) with
    // values bound to its "?" marks in order, and returns the records
    // affected. A SELECT is refused (3065), as is a second statement after
    // the first (3142), and statements that would change the engine's own
    // state (transactions, ATTACH, PRAGMA) are not accepted (3129).
    qint64 execute(const QString& jetSql, const QList<Value>& parameters = {});
    qint64 recordsAffected() const;  // of the last execute through this handle

    // A table name or a Jet SELECT; see recordset.h.
    Recordset openRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset,
                            const QList<Value>& parameters = {});

    // Closes the handle and the recordsets opened through it. Closing a
    // closed handle does nothing; a handle never set is Error 91.
    void close();

    bool operator==(const Database& other) const { return d_ == other.d_; }
    bool sharesConnectionWith(const Database& other) const;

  private:
    friend struct detail::DatabaseAccess;
    explicit Database(std::shared_ptr<detail::DatabaseObject> d);
    std::shared_ptr<detail::DatabaseObject> d_;
};

// The engine connections alive in this process (for diagnostics and tests).
int liveConnectionCount();

}  // namespace kx::platform::db
