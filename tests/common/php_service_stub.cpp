#include "common/php_service_stub.h"

#include "common/odbc_test_helper.h"

#include <map>
#include <mutex>

namespace kx::test {

struct PhpServiceStub::State {
    QString scriptPath;
    Account account;
    mutable std::mutex mutex;
    std::unique_ptr<OdbcConnection> connection;
    QStringList statements;
    // Last, so that it stops (and calls the handler no more) before the
    // connection goes.
    HttpsTestServer server;

    ScriptedResponse answer(const RecordedRequest& request);
};

namespace {

ScriptedResponse html(const QString& body) {
    return ScriptedResponse::text(200, body.toUtf8(), "text/html; charset=utf-8");
}

std::map<QString, QString> queryOf(const QByteArray& query) {
    std::map<QString, QString> values;
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // As PHP: the first of repeated keys is overwritten by the later ones.
        values[PhpServiceStub::decodeQueryValue(name)] = PhpServiceStub::decodeQueryValue(value);
    }
    return values;
}

QString cell(const OdbcValue& value) {
    return QStringLiteral("<td>") + value.value_or(QString()) + QStringLiteral("</td>");
}

}  // namespace

QString PhpServiceStub::decodeQueryValue(const QByteArray& value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes += char(byte);
                i += 2;
            } else {
                bytes += c;
            }
        } else {
            bytes += c;
        }
    }
    return QString::fromUtf8(bytes);
}

ScriptedResponse PhpServiceStub::State::answer(const RecordedRequest& request) {
    const qsizetype mark = request.target.indexOf('?');
    const QByteArray path = mark < 0 ? request.target : request.target.left(mark);
    if (request.method != "GET" || decodeQueryValue(path) != scriptPath)
        return ScriptedResponse::text(404, "Not Found", "text/html");
    std::map<QString, QString> query =
        queryOf(mark < 0 ? QByteArray() : request.target.mid(mark + 1));

    std::lock_guard lock(mutex);
    const QString sql = query[QStringLiteral("sql")];
    statements << sql;
    if (query[QStringLiteral("uid")] != account.user ||
        query[QStringLiteral("pwd")] != account.password ||
        query[QStringLiteral("db")] != account.database)
        return html(QStringLiteral("Yhteys tietokantaan epäonnistui: access denied"));
    if (sql.trimmed().isEmpty()) return html(QStringLiteral("connect ok"));

    try {
        if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
            const std::vector<OdbcRow> rows = connection->query(sql);
            const QStringList names = connection->columnNames(sql);
            QString body = QStringLiteral("<html><body><table>");
            for (const OdbcRow& row : rows) {
                body += QStringLiteral("<tr>");
                for (const OdbcValue& v : row) body += cell(v);
                body += QStringLiteral("</tr>");
            }
            body += QStringLiteral("</table><table><tr><td>Field</td></tr>");
            for (const QString& name : names)
                body += QStringLiteral("<tr>") + cell(name) + QStringLiteral("</tr>");
            body += QStringLiteral("</table></body></html>");
            return html(body);
        }
        connection->execute(sql);
        const std::vector<OdbcRow> changed =
            connection->query(QStringLiteral("SELECT ROW_COUNT()"));
        const QString count = changed.empty() || changed[0].empty() ? QStringLiteral("0")
                                                                    : changed[0][0].value_or("0");
        return html(QStringLiteral("<table><tr><td>rows</td><td>") + count +
                    QStringLiteral("</td></tr></table>"));
    } catch (const OdbcError& e) {
        return html(QStringLiteral("Virhe: ") + QString::fromUtf8(e.what()));
    }
}

PhpServiceStub::PhpServiceStub(const QString& connectionText, const QString& scriptPath,
                               Account account)
    : state_(std::make_unique<State>()) {
    state_->scriptPath = scriptPath;
    state_->account = std::move(account);
    state_->connection = std::make_unique<OdbcConnection>(connectionText);
    State* state = state_.get();
    state_->server.setHandler([state](const RecordedRequest& r) { return state->answer(r); });
}

PhpServiceStub::~PhpServiceStub() = default;

HttpsTestServer& PhpServiceStub::server() { return state_->server; }

QString PhpServiceStub::hostAndPort() const { return state_->server.hostAndPort(); }

QStringList PhpServiceStub::statements() const {
    std::lock_guard lock(state_->mutex);
    return state_->statements;
}

}  // namespace kx::test
