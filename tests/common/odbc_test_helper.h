#pragma once

// Tests only: a plain ODBC connection to the private MariaDB server that
// scripts/test.sh starts (scripts/mariadb-test-server.sh), for running SQL
// text and reading rows back as texts. The program's own server backend is
// the data layer's; this is not it.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kx::test {

// One value of a row: its text as the driver gives it, nullopt for Null.
using OdbcValue = std::optional<QString>;
using OdbcRow = std::vector<OdbcValue>;

// The failure of an ODBC call: the call, the diagnostics (SQLSTATE, native
// error number, text) and the statement when there was one.
class OdbcError : public std::runtime_error {
  public:
    OdbcError(const QString& text, int nativeError);
    int nativeError() const { return native_; }

  private:
    int native_;
};

// The test server's DSN-less connection text for the "MariaDB Unicode"
// driver, from KX_TEST_MARIADB_SOCKET, _USER and _PASSWORD; nullopt when
// the server was not started (a test then skips). Each value is braced so
// that a ";" or "}" in it cannot add attributes.
std::optional<QString> testServerConnectionText(const QString& database = QString());

// The reason a server test skips, for GTEST_SKIP.
QString testServerMissingReason();

class OdbcConnection {
  public:
    // Connects and runs the given session statements; throws OdbcError.
    explicit OdbcConnection(const QString& connectionText,
                            const QStringList& sessionStatements = {});
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    void execute(const QString& sql);
    // Every row of the statement's (first) result.
    std::vector<OdbcRow> query(const QString& sql);
    // The names of the result's columns.
    QStringList columnNames(const QString& sql);

  private:
    struct Handles;
    std::unique_ptr<Handles> h_;
};

// A database of its own for one test on the test server, dropped at the end;
// tests run in parallel, each in its own database.
class ScratchDatabase {
  public:
    // Creates the database on the test server and connects to it with the
    // session statements; throws OdbcError (also when there is no server).
    explicit ScratchDatabase(const QStringList& sessionStatements);
    ~ScratchDatabase();

    OdbcConnection& connection() { return *connection_; }
    const QString& name() const { return name_; }

  private:
    QString name_;
    std::unique_ptr<OdbcConnection> admin_;
    std::unique_ptr<OdbcConnection> connection_;
};

}  // namespace kx::test
