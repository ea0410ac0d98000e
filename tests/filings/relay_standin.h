#pragma once

// The loopback HTTPS server as the signing relay: the client trusts its test
// authority and sends every relay request to it, until the scope ends.
// RelayStandIn also reads each request as the relay does: the ten form
// fields in order, the message decoded from its wire form, signed with a
// dummy signature as the relay signs, and validated against the shipped
// schema of its root element.

#include "common/https_test_server.h"
#include "common/schema_check.h"
#include "common/test_support.h"
#include "platform/windows1252.h"
#include "runtime/http_client.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <deque>
#include <mutex>
#include <utility>

namespace kx::test {

class LoopbackRelay {
  public:
    LoopbackRelay() {
        runtime::HttpClientConfig config;
        config.caBundlePath = TestCertificates::instance().caFile();
        config.relayHost = server.hostAndPort();
        runtime::setHttpClientConfig(config);
    }
    ~LoopbackRelay() { runtime::setHttpClientConfig({}); }
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    HttpsTestServer server;
};

// One request as the relay saw it.
struct RelayCall {
    QList<std::pair<QString, QByteArray>> fields;  // names and values, decoded once
    QString xml;         // the message, decoded from its wire form
    QString root;        // its root element's local name
    QString schemaProblems;  // empty when the signed message is valid

    QByteArray field(const QString& name) const {
        for (const auto& [n, v] : fields)
            if (n == name) return v;
        return {};
    }
};

class RelayStandIn : public LoopbackRelay {
  public:
    RelayStandIn() {
        server.setHandler([this](const RecordedRequest& request) {
            RelayCall call = read(request.body);
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
            if (answers_.empty()) return ScriptedResponse::text(200, "<r/>");
            QByteArray answer = answers_.front();
            answers_.pop_front();
            return ScriptedResponse::text(200, answer);
        });
    }

    void answer(const QByteArray& reply) {
        std::lock_guard lock(mutex_);
        answers_.push_back(reply);
    }
    std::vector<RelayCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // The dummy signature the relay's own one stands for.
    static QString dummySignature() {
        return QStringLiteral(
            "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
            "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
            "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
            "<ds:Reference URI=\"\"><ds:DigestMethod "
            "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
            "<ds:DigestValue>AAAA</ds:DigestValue></ds:Reference></ds:SignedInfo>"
            "<ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature>");
    }

    // The signed message checked against the schema its root names; "" when
    // valid.
    static QString validateSigned(const QString& xml, QString* rootOut = nullptr) {
        const qsizetype open = xml.indexOf(u'<');
        const qsizetype end = xml.indexOf(QRegularExpression(QStringLiteral("[\\s>]")), open);
        QString root = xml.mid(open + 1, end - open - 1);
        root = root.mid(root.indexOf(u':') + 1);
        if (rootOut) *rootOut = root;
        const QString schema = schemaOf(root);
        if (schema.isEmpty()) return QStringLiteral("no schema for ") + root;
        QString signedXml = xml.trimmed();
        const qsizetype close = signedXml.lastIndexOf(QStringLiteral("</"));
        signedXml.insert(close, dummySignature());
        return schemaProblemsAt(signedXml.toUtf8(), dataPath("tulorekisteri/xsd/" + schema));
    }

    static QString schemaOf(const QString& root) {
        if (root == u"WageReportRequestToIR" || root == u"WageReportsRequestToIR") return QStringLiteral("WageReportsToIR.xsd");
        if (root == u"InvalidationRequestToIR") return QStringLiteral("InvalidationsToIR.xsd");
        if (root == u"StatusRequestToIR") return QStringLiteral("StatusRequestToIR.xsd");
        if (root == u"Echo") return QStringLiteral("Echo.xsd");
        if (root == u"PayerSummaryReportRequestToIR" || root == u"PayerSummaryReportsRequestToIR")
            return QStringLiteral("PayerSummaryReportsToIR.xsd");
        return {};
    }

  private:
    static RelayCall read(const QByteArray& body) {
        RelayCall call;
        for (const QByteArray& pair : body.split('&')) {
            const qsizetype eq = pair.indexOf('=');
            call.fields.append({QString::fromLatin1(pair.left(eq)),
                                QByteArray::fromPercentEncoding(pair.mid(eq + 1))});
        }
        QByteArray wire = call.field(QStringLiteral("xml"));
        if (wire.isEmpty()) return call;
        wire.replace('-', '+').replace('_', '/');
        call.xml = platform::decodeWindows1252(QByteArray::fromBase64(wire));
        call.schemaProblems = validateSigned(call.xml, &call.root);
        return call;
    }

    mutable std::mutex mutex_;
    std::deque<QByteArray> answers_;
    std::vector<RelayCall> calls_;
};

}  // namespace kx::test
