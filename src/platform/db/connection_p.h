#pragma once

// Inside the data layer only: the engine connection that every handle on one
// file shares, and the objects behind Database handles.

#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kx::platform::db::detail {

class RecordsetCore;

// One SQLite connection to one file, shared by every handle on that file in
// the process and kept alive by them and by an open workspace transaction.
class Connection {
  public:
    // The live connection on the file, or a new one. Checks the sharing
    // rules (an exclusive connection is never shared, an exclusive open
    // never shares) and, for a new connection, the file itself.
    static std::shared_ptr<Connection> acquire(const QString& path, bool exclusive);
    // A new database file, made empty and opened; the file must not exist.
    static std::shared_ptr<Connection> createFile(const QString& path);
    // Every connection alive now.
    static std::vector<std::shared_ptr<Connection>> live();
    // The live connection on the file, if any (no new connection is made).
    static std::shared_ptr<Connection> find(const QString& path);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& fileName() const { return fileName_; }  // as the caller named it
    bool exclusive() const { return exclusive_; }
    bool writeProtected() const;  // the engine could open the file for reading only

    // Jet SQL to SQLite SQL, remembered per text.
    QString translate(const QString& jetSql);

    // A prepared statement of the program's SQL (already translated): from
    // the cache or newly prepared, with the checks that statements of the
    // program get (one statement only, nothing that changes the engine's
    // state). Give it back with checkin(); never finalize it yourself.
    sqlite3_stmt* checkout(const QString& sql);
    // The same for the data layer's own statements.
    sqlite3_stmt* checkoutInternal(const QString& sql);
    void checkin(sqlite3_stmt* stmt);
    // Runs one statement of the data layer's own (no rows expected).
    void execInternal(const QString& sql);

    // A failed engine call as the program's error, with the DAO number.
    // The message is the engine's last one unless given.
    [[noreturn]] void raise(int rc, const QString& statement = {},
                            const QString& message = {}) const;

    // Recordsets whose rows are read lazily register here; before anything
    // writes or a transaction is rolled back they read the rest of their rows,
    // so a snapshot keeps the rows as they were and no reader is cut off.
    void registerReader(RecordsetCore* reader);
    void unregisterReader(RecordsetCore* reader);
    void settleReaders();

    // Counts writes through this connection; dynaset rows read before the
    // latest write are read again when they are next used.
    quint64 writeVersion() const { return writeVersion_; }
    void noteWrite() { ++writeVersion_; }

    // Workspace transaction levels on this connection.
    int transactionLevel() const { return txLevel_; }
    void beginLevels(int level);
    void commitLevel(int level);
    void rollbackLevel(int level);

    // Whether the JETTEXT collation is installed on this connection.
    bool hasJetTextCollation();

    // Table names as stored, with the lookup that ignores case (Finnish
    // letters included, which the engine itself does not fold).
    QStringList tableNames();
    QString resolveTable(const QString& name);  // the stored name, or empty
    QString resolveView(const QString& name);   // a stored query
    // The stored name of a column of any table, for names written in another case.
    QString resolveColumnAnyTable(const QString& name);

  private:
    Connection() = default;
    void openFile(const QString& path, const QString& key, bool exclusive, bool create);
    sqlite3_stmt* prepare(const QString& sql, bool programStatement);
    QString fixNameCase(const QString& sql, const QString& message);
    void refreshNames();

    sqlite3* db_ = nullptr;
    QString fileName_;
    QString key_;
    bool exclusive_ = false;
    quint64 writeVersion_ = 1;
    int txLevel_ = 0;
    int idleCount_ = 0;
    QHash<QString, std::vector<sqlite3_stmt*>> idle_;
    QHash<QString, QString> translations_;
    QHash<QString, QString> corrected_;  // statements whose names had to be put in the stored case
    std::vector<RecordsetCore*> readers_;
    int namesVersion_ = -1;
    int jetText_ = -1;
    QStringList tableNames_;
    QStringList viewNames_;

  public:
    bool programStatementPrepare_ = false;  // read by the authorizer callback
};

// The object behind a Database handle and its copies.
struct DatabaseObject {
    std::shared_ptr<Connection> connection;  // null once closed
    QString name;
    OpenOptions options;
    qint64 recordsAffected = 0;
    std::vector<std::weak_ptr<RecordsetCore>> recordsets;
    bool closed() const { return connection == nullptr; }
};

struct DatabaseAccess {
    // The open object behind a handle; Error 91 or 3420 otherwise.
    static DatabaseObject& open(const Database& db);
    static std::shared_ptr<DatabaseObject> shared(const Database& db);
};

// Joins a connection opened while a workspace transaction is open.
void workspaceAdopt(const std::shared_ptr<Connection>& connection);

// The names of SQLite identifiers, quoted: "Laskun tila".
QString quoteIdentifier(const QString& name);
// A text of ours as UTF-8 for the engine.
inline QByteArray utf8(const QString& s) { return s.toUtf8(); }

}  // namespace kx::platform::db::detail
