#pragma once

// Tests only: a stand-in of the vendor's PHP database script on the loopback
// HTTPS test server. It answers GET requests for its script path with the
// query keys sql, uid, pwd and db, runs the statement on a database of the
// test MariaDB server through ODBC and answers as the script does:
// - no statement: "connect ok" once the user, password and database match;
// - a SELECT: table 1 with one row per result row (one cell per column) and
//   table 2 with the field information (a header row, then one row per
//   column: its name);
// - any other statement: one table whose only row is "rows" and the number
//   of rows it changed;
// - wrong credentials, an unknown database or script, or a statement the
//   server refuses: a text without tables.
// The markup has no line breaks between its marks, as a script that echoes
// its rows in one go writes it.

#include "common/https_test_server.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kx::test {

class PhpServiceStub {
  public:
    struct Account {
        QString user;
        QString password;
        QString database;  // the name the client sends as db
    };

    // connectionText: an ODBC connection text to the MariaDB database that
    // the statements run on. scriptPath: the script's path, beginning with
    // "/" ("/kx/db.php").
    PhpServiceStub(const QString& connectionText, const QString& scriptPath, Account account);
    ~PhpServiceStub();
    PhpServiceStub(const PhpServiceStub&) = delete;
    PhpServiceStub& operator=(const PhpServiceStub&) = delete;

    HttpsTestServer& server();
    QString hostAndPort() const;  // "127.0.0.1:port", the form the login dialog takes

    // The statements received so far, decoded, in order (the empty text for
    // a login test).
    QStringList statements() const;

    // Percent-decoding of a query value as PHP reads $_GET: "+" is a blank,
    // "%XX" a byte, the bytes UTF-8.
    static QString decodeQueryValue(const QByteArray& value);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kx::test
