#pragma once

// What the transfer tests stand on: an installation root with a working
// folder, the conversion service as a loopback HTTPS stub answering by
// method, the service settings of the test, and a transfer model wired to a
// log of its own.

#include "admin/webtransfer/service_client.h"
#include "admin/webtransfer/transfer_run.h"
#include "admin_fixture.h"
#include "common/https_test_server.h"
#include "platform/secrets/secrets.h"
#include "runtime/http_client.h"

#include <QMap>
#include <QUrlQuery>

namespace kx::test {

inline const QString kClientId = QStringLiteral("0123456789abcdef0123456789abcdef");
// A login whose every character needs the form encoding, and its form.
inline const QString kEmail = QStringLiteral("m&a=x y@kä.fi");
inline const QString kPassword = QStringLiteral("p&w= ä");
inline const QString kEmailForm = QStringLiteral("m%26a%3Dx%20y%40k%C3%A4.fi");
inline const QString kPasswordForm = QStringLiteral("p%26w%3D%20%E4");
inline const QString kTestCompany = QStringLiteral("fedcba9876543210fedcba9876543210");

// The method a body names: "method=", or the email_check and status_check
// forms.
inline QString methodOf(const QByteArray& body) {
    const QUrlQuery q(QString::fromLatin1(body));
    if (q.hasQueryItem(QStringLiteral("email_check"))) return QStringLiteral("email_check");
    if (q.hasQueryItem(QStringLiteral("status_check"))) return QStringLiteral("status_check");
    return q.queryItemValue(QStringLiteral("method"));
}

class TransferTest : public AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        platform::secrets::setKeyFolder(root.file(QStringLiteral("keys")));
        runtime::HttpClientConfig http;
        http.caBundlePath = TestCertificates::instance().caFile();
        runtime::setHttpClientConfig(http);
        admin::webtransfer::setServiceSettings(
            {server.hostAndPort(), kClientId, kTestCompany, QStringLiteral("tuki@example.fi")});
        admin::webtransfer::setConnectedTest([] { return true; });
        QDir().mkpath(work());
        QDir::setCurrent(work());
        w.kind = QStringLiteral("KIRJA");
        w.workFolder = work();
        w.settingsFile = root.file(QStringLiteral("kx_konversio_testi.fld"));
        w.pagePath = QStringLiteral("/app/index.php?page=KXConversion");
        w.log = [this](const QString& line) { log << line; };
        w.clipboard = [this](const QString& text) { clipboard = text; };
        server.setHandler([this](const RecordedRequest& r) {
            const QString method = methodOf(r.body);
            if (answers.contains(method)) return answers.value(method);
            return ScriptedResponse::text(200, "{\"code\":200,\"message\":\"ok\"}");
        });
    }
    void TearDown() override {
        admin::webtransfer::setConnectedTest({});
        admin::webtransfer::resetServiceSettings();
        runtime::setHttpClientConfig({});
        platform::secrets::setKeyFolder({});
        AdminTest::TearDown();
    }

    QString work() const { return root.file(QStringLiteral("Kirjanpito/")); }
    void answer(const QString& method, const QByteArray& json, int status = 200) {
        answers[method] = ScriptedResponse::text(status, json, "application/json");
    }
    // The bodies the service received for the method, in order.
    QList<QByteArray> bodies(const QString& method) const {
        QList<QByteArray> out;
        for (const RecordedRequest& r : server.requests())
            if (methodOf(r.body) == method) out << r.body;
        return out;
    }
    bool shownContaining(const QString& text) {
        for (const auto& s : prompts().shown())
            if (s.prompt.contains(text)) return true;
        return false;
    }

    TempFolder root;
    HttpsTestServer server;
    QMap<QString, ScriptedResponse> answers;
    admin::webtransfer::TransferWindow w;
    QStringList log;
    QString clipboard;
};

}  // namespace kx::test
