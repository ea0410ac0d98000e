#include "common/odbc_test_helper.h"

#include "platform/db/jet_mariadb_session.h"

#include <sql.h>
#include <sqlext.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace kx::test {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16");

const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

QString fromWide(const SQLWCHAR* s, qsizetype units) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s), units);
}

// "{value}" with "}" doubled, as ODBC connection texts escape values.
QString braced(const QString& value) {
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

[[noreturn]] void raise(SQLSMALLINT type, SQLHANDLE handle, const QString& what) {
    QString text = what;
    SQLINTEGER firstNative = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, message,
                                      SQLSMALLINT(std::size(message)), &length);
        if (!succeeded(rc)) break;
        if (i == 1) firstNative = native;
        text += QStringLiteral("\n  [%1] (%2) %3")
                    .arg(fromWide(state, 5), QString::number(native),
                         fromWide(message, std::min<qsizetype>(length, 1023)));
    }
    throw OdbcError(text, int(firstNative));
}

QAtomicInt scratchCounter;

}  // namespace

OdbcError::OdbcError(const QString& text, int nativeError)
    : std::runtime_error(text.toStdString()), native_(nativeError) {}

std::optional<QString> testServerConnectionText(const QString& database) {
    const QString socket = qEnvironmentVariable("KX_TEST_MARIADB_SOCKET");
    if (socket.isEmpty()) return std::nullopt;
    QString text =
        QStringLiteral("DRIVER={MariaDB Unicode};SOCKET=%1;UID=%2;PWD=%3;CHARSET=utf8mb4")
            .arg(braced(socket), braced(qEnvironmentVariable("KX_TEST_MARIADB_USER")),
                 braced(qEnvironmentVariable("KX_TEST_MARIADB_PASSWORD")));
    if (!database.isEmpty()) text += QStringLiteral(";DATABASE=") + braced(database);
    return text;
}

QString testServerMissingReason() {
    return QStringLiteral(
        "KX_TEST_MARIADB_SOCKET is not set: no test MariaDB server (scripts/test.sh starts one "
        "with scripts/mariadb-test-server.sh)");
}

struct OdbcConnection::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

OdbcConnection::OdbcConnection(const QString& connectionText, const QStringList& sessionStatements)
    : h_(std::make_unique<Handles>()) {
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env)))
        throw OdbcError(QStringLiteral("SQLAllocHandle(ENV) failed"), 0);
    SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc)))
        raise(SQL_HANDLE_ENV, h_->env, QStringLiteral("SQLAllocHandle(DBC) failed"));
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc =
        SQLDriverConnectW(h_->dbc, nullptr, const_cast<SQLWCHAR*>(wide(connectionText)), SQL_NTS,
                          out, SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
    if (!succeeded(rc)) {
        // The text holds the password: say only which server was asked.
        raise(SQL_HANDLE_DBC, h_->dbc, QStringLiteral("cannot connect to the test server"));
    }
    h_->connected = true;
    for (const QString& s : sessionStatements) execute(s);
}

OdbcConnection::~OdbcConnection() {
    if (h_->connected) SQLDisconnect(h_->dbc);
    if (h_->dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    if (h_->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
}

namespace {

// A statement handle freed when the scope ends.
class Statement {
  public:
    explicit Statement(SQLHDBC dbc) {
        if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_)))
            raise(SQL_HANDLE_DBC, dbc, QStringLiteral("SQLAllocHandle(STMT) failed"));
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void run(const QString& sql) {
        SQLRETURN rc = SQLExecDirectW(stmt_, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
        if (!succeeded(rc) && rc != SQL_NO_DATA) fail(QStringLiteral("statement failed: ") + sql);
    }
    [[noreturn]] void fail(const QString& what) { raise(SQL_HANDLE_STMT, stmt_, what); }
    SQLHSTMT handle() const { return stmt_; }

  private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

}  // namespace

void OdbcConnection::execute(const QString& sql) {
    Statement s(h_->dbc);
    s.run(sql);
}

std::vector<OdbcRow> OdbcConnection::query(const QString& sql) {
    Statement s(h_->dbc);
    s.run(sql);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(s.handle(), &columns);
    std::vector<OdbcRow> rows;
    for (;;) {
        SQLRETURN rc = SQLFetch(s.handle());
        if (rc == SQL_NO_DATA) break;
        if (!succeeded(rc)) s.fail(QStringLiteral("fetch failed: ") + sql);
        OdbcRow row;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            // Long values come in pieces; each call fills the buffer and
            // says how much is left.
            QString value;
            bool isNull = false;
            for (;;) {
                SQLWCHAR buffer[512];
                SQLLEN indicator = 0;
                rc = SQLGetData(s.handle(), c, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator);
                if (rc == SQL_NO_DATA) break;
                if (!succeeded(rc)) s.fail(QStringLiteral("reading a value failed: ") + sql);
                if (indicator == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                const qsizetype capacity = qsizetype(std::size(buffer)) - 1;
                const qsizetype units =
                    indicator == SQL_NO_TOTAL
                        ? capacity
                        : std::min<qsizetype>(indicator / sizeof(SQLWCHAR), capacity);
                value += fromWide(buffer, units);
                if (rc == SQL_SUCCESS) break;
            }
            row.push_back(isNull ? OdbcValue() : OdbcValue(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList OdbcConnection::columnNames(const QString& sql) {
    Statement s(h_->dbc);
    s.run(sql);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(s.handle(), &columns);
    QStringList names;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT length = 0;
        SQLDescribeColW(s.handle(), c, name, SQLSMALLINT(std::size(name)), &length, nullptr,
                        nullptr, nullptr, nullptr);
        names << fromWide(name, std::min<qsizetype>(length, 255));
    }
    return names;
}

ScratchDatabase::ScratchDatabase(const QStringList& sessionStatements) {
    const auto admin = testServerConnectionText();
    if (!admin) throw OdbcError(testServerMissingReason(), 0);
    name_ = QStringLiteral("kx_scratch_%1_%2_%3")
                .arg(QString::number(QCoreApplication::applicationPid()),
                     QString::number(scratchCounter.fetchAndAddRelaxed(1)),
                     QString::number(QRandomGenerator::global()->bounded(1000000)));
    admin_ = std::make_unique<OdbcConnection>(*admin);
    admin_->execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE %2")
                        .arg(name_, QLatin1String(kx::platform::db::kMariadbTextCollation)));
    try {
        connection_ =
            std::make_unique<OdbcConnection>(*testServerConnectionText(name_), sessionStatements);
    } catch (...) {
        admin_->execute(QStringLiteral("DROP DATABASE `%1`").arg(name_));
        throw;
    }
}

ScratchDatabase::~ScratchDatabase() {
    connection_.reset();
    try {
        admin_->execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
    } catch (const OdbcError&) {
        // The server goes away with its folder at the end of the run anyway.
    }
}

}  // namespace kx::test
