#pragma once

// Helpers of the data-layer tests: databases built from Jet SQL at test
// time on either engine, the bytes of a folder to show that nothing on disk
// changed, and another program holding a lock on a file.

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>
#include <memory>

namespace kx::test {

// A new database file with the statements run into it.
inline QString makeDatabase(const TempFolder& folder, const QString& name,
                            const QStringList& statements) {
    const QString path = folder.file(name);
    platform::db::Database db = platform::db::Database::create(path);
    platform::db::Transaction tx;  // one sync of the disk, not one per statement
    for (const QString& s : statements) db.execute(s);
    tx.commit();
    db.close();
    return path;
}

// Every file of a folder by name with its bytes.
inline QMap<QString, QByteArray> folderBytes(const QString& folder) {
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, readFileBytes(dir.filePath(name)));
    return out;
}

// The error number a call throws, 0 when it throws none.
inline int errorOf(const std::function<void()>& call, QString* text = nullptr) {
    try {
        call();
    } catch (const platform::Error& e) {
        if (text) *text = e.text();
        return e.number();
    }
    return 0;
}

// Another program (the sqlite3 shell) holding a lock on a database file
// while the object lives: an exclusive lock, or a shared one (a reader in
// the middle of a transaction).
class LockingProgram {
  public:
    LockingProgram(const QString& path, bool exclusive) {
        process_.start(QStringLiteral("sqlite3"), {path});
        if (!process_.waitForStarted(10000)) {
            ADD_FAILURE() << "the sqlite3 program is needed for the locking tests "
                             "(scripts/setup.sh installs it)";
            return;
        }
        const QByteArray script =
            exclusive ? "PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT 'locked';\n"
                      : "BEGIN;\nSELECT count(*) FROM sqlite_schema;\nSELECT 'locked';\n";
        process_.write(script);
        QByteArray out;
        while (!out.contains("locked") && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        locked_ = out.contains("locked");
        EXPECT_TRUE(locked_) << out.constData();
    }
    ~LockingProgram() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
    }
    bool locked() const { return locked_; }

  private:
    QProcess process_;
    bool locked_ = false;
};

// Sets the language of the error texts for one test.
class TextLanguageScope {
  public:
    explicit TextLanguageScope(platform::TextLanguage l) : saved_(platform::textLanguage()) {
        platform::setTextLanguage(l);
    }
    ~TextLanguageScope() { platform::setTextLanguage(saved_); }

  private:
    platform::TextLanguage saved_;
};

// The engines the data layer's behaviour is tested on: the file databases
// and the server databases (on the MariaDB server that scripts/test.sh
// starts; without it the server cases skip).
enum class Backend { SQLite, MariaDB };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "MariaDB";
}

// The databases of one test on one engine: files in a temporary folder, or
// databases of their own on the test server, dropped when the test ends.
// A database is named by what opens it: its path, or its connection text.
class TestDatabases {
  public:
    explicit TestDatabases(Backend backend) : backend_(backend) {}
    ~TestDatabases() {
        for (const QString& name : serverDatabases_) {
            try {
                admin().execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
            } catch (const OdbcError&) {
                // The server goes away with its folder at the end of the run anyway.
            }
        }
    }
    TestDatabases(const TestDatabases&) = delete;
    TestDatabases& operator=(const TestDatabases&) = delete;

    Backend backend() const { return backend_; }
    bool server() const { return backend_ == Backend::MariaDB; }
    static bool serverAvailable() { return testServerConnectionText().has_value(); }
    const TempFolder& folder() const { return folder_; }

    // A new, empty database.
    QString makeEmpty(const QString& name) {
        if (!server()) {
            platform::db::Database::create(folder_.file(name)).close();
            return folder_.file(name);
        }
        static QAtomicInt counter;
        const QString database =
            QStringLiteral("kx_t%1_%2_%3")
                .arg(QString::number(QCoreApplication::applicationPid()),
                     QString::number(counter.fetchAndAddRelaxed(1)),
                     QString::number(QRandomGenerator::global()->bounded(1000000)));
        admin().execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        serverDatabases_ << database;
        return *testServerConnectionText(database);
    }

    // A new database with the statements run into it.
    QString make(const QString& name, const QStringList& statements) {
        const QString target = makeEmpty(name);
        platform::db::Database db = open(target);
        platform::db::Transaction tx;  // one sync of the disk, not one per statement
        for (const QString& s : statements) db.execute(s);
        tx.commit();
        db.close();
        return target;
    }

    platform::db::Database open(const QString& target,
                                platform::db::OpenOptions options = {}) const {
        return server() ? platform::db::Database::openServer(target, options)
                        : platform::db::Database::open(target, options);
    }

    // The number of rows of a table as a connection of another program sees
    // them: only what has been committed.
    int committedRows(const QString& target, const QString& table) {
        if (!server()) {
            sqlite3* raw = nullptr;
            sqlite3_open_v2(target.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, ("SELECT count(*) FROM \"" + table + "\"").toUtf8().constData(),
                               -1, &s, nullptr);
            const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
            sqlite3_finalize(s);
            sqlite3_close_v2(raw);
            return n;
        }
        OdbcConnection other(target);
        const auto rows = other.query(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table));
        return rows.empty() || !rows[0][0] ? -1 : rows[0][0]->toInt();
    }

    // SQL of the engine's own, run by another program (a view, a table made
    // without the program's DDL).
    void runOutside(const QString& target, const QString& sql) {
        if (!server()) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(
                sqlite3_open_v2(target.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(raw);
            sqlite3_close_v2(raw);
            return;
        }
        OdbcConnection other(target, platform::db::mariadbSessionStatements());
        other.execute(sql);
    }

  private:
    OdbcConnection& admin() {
        if (!admin_) admin_ = std::make_unique<OdbcConnection>(*testServerConnectionText());
        return *admin_;
    }

    Backend backend_;
    TempFolder folder_;
    std::unique_ptr<OdbcConnection> admin_;
    QStringList serverDatabases_;
};

// A test of shared behaviour, run on both engines.
class BackendTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (dbs.server() && !TestDatabases::serverAvailable())
            GTEST_SKIP() << testServerMissingReason().toStdString();
    }
    bool server() const { return dbs.server(); }
    QString makeDatabase(const QString& name, const QStringList& statements) {
        return dbs.make(name, statements);
    }
    platform::db::Database open(const QString& target, platform::db::OpenOptions options = {}) {
        return dbs.open(target, options);
    }
    // A table's name as the engine stores it: the server keeps names in lower case.
    QString stored(const QString& name) const { return server() ? name.toLower() : name; }

    TestDatabases dbs{GetParam()};
};

#define KX_BACKENDS(Suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(                                                         \
        Backends, Suite,                                                              \
        ::testing::Values(::kx::test::Backend::SQLite, ::kx::test::Backend::MariaDB), \
        ::kx::test::backendName)

}  // namespace kx::test
