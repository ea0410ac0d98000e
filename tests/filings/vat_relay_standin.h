#pragma once

// Tests only: the relay page "veroapi_alv.php" on the loopback HTTPS server.
// It reads the form fields of each request and, for a filing, checks the
// record text against the field tables of the two records as the tax
// administration publishes them: 000 first, 999 last, the fields in the
// record's order, amounts with a decimal comma. A sound filing gets an
// acceptance, a faulty one an error page naming its faults; a query gets
// the answer the test set for its method.

#include "common/https_test_server.h"
#include "filings/vat/vat_settings.h"
#include "runtime/http_client.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <mutex>
#include <utility>

namespace kx::test {

// The service addresses and keys the tests run with.
inline filings::vat::VatSettings standInVatSettings() {
    using namespace Qt::StringLiterals;
    filings::vat::VatSettings s;
    s.productionAddress = u"https://prod.vero.invalid"_s;
    s.sandboxAddress = u"https://sandbox.vero.invalid"_s;
    s.surfaceTestAddress = u"https://pinta.vero.invalid"_s;
    s.subscriptionKey = u"0123456789abcdef0123456789abcdef"_s;
    s.surfaceTestId = u"1111111-1"_s;
    s.surfaceTestPassword = u"Pinta2024Salasan"_s;
    s.producerId = u"2222222-2"_s;
    return s;
}

using FormFields = QList<std::pair<QString, QByteArray>>;

inline FormFields formFieldsOf(const QByteArray& body) {
    FormFields fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields.append({QString::fromLatin1(pair.left(eq)),
                       QByteArray::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return fields;
}

inline QByteArray fieldOf(const FormFields& fields, const QString& name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return {};
}

// The faults of a record text; empty for a sound one.
inline QStringList recordFaults(const QString& text, const QString& form) {
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]+,[0-9]{2}$"));
    QStringList faults;
    const bool periodic = form == u"VSRALVKV";
    const QString separator = periodic ? QStringLiteral("\r\n") : QStringLiteral("\n");
    if (!periodic && text.contains(u'\r')) faults << QStringLiteral("CR in the summary");
    const QStringList lines = text.split(separator);
    if (lines.isEmpty() || lines.first() != QStringLiteral("000:") + form)
        faults << QStringLiteral("000 is not first");
    if (lines.isEmpty() || lines.last() != u"999:1") faults << QStringLiteral("999 is not last");
    // The periodic return's fields in order; the correction reasons stand before 999.
    const QStringList order = {"000", "198", "014", "048", "049", "010", "050", "052", "053", "056",
                               "301", "302", "303", "304", "305", "306", "307", "308", "309", "310",
                               "311", "312", "313", "314", "315", "316", "317", "336", "318", "319",
                               "320", "337", "332", "333", "334", "335", "999"};
    const QStringList header = {"000", "198", "048", "014", "049", "010", "052", "053", "001"};
    const QStringList group = {"102", "103", "210", "211", "212", "009"};
    qsizetype last = -1;
    int groups = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(u':');
        if (colon != 3) {
            faults << QStringLiteral("line %1 is no field").arg(i + 1);
            continue;
        }
        const QString code = lines[i].left(3);
        const QString value = lines[i].mid(4);
        if (periodic) {
            const qsizetype at = order.indexOf(code);
            if (at <= last) faults << QStringLiteral("%1 out of order").arg(code);
            last = at;
            const bool isAmount =
                code >= u"301" && code <= u"320" && code != u"336" && code != u"337";
            if (isAmount && !amount.match(value).hasMatch())
                faults << code + QStringLiteral(" is no amount");
            if (code == u"198" &&
                !QRegularExpression(QStringLiteral("^[0-9]{14}$")).match(value).hasMatch())
                faults << QStringLiteral("198 is not 14 digits");
            if (code == u"336" &&
                !QRegularExpression(QStringLiteral("^[123]$")).match(value).hasMatch())
                faults << QStringLiteral("336 is no reason digit");
        } else if (i < header.size()) {
            if (code != header[i]) faults << QStringLiteral("%1 out of order").arg(code);
        } else if (code != u"999") {
            const qsizetype at = (i - header.size()) % group.size();
            if (code != group[at]) faults << QStringLiteral("%1 out of order").arg(code);
            if (at >= 2 && at <= 4 && !amount.match(value).hasMatch())
                faults << code + QStringLiteral(" is no amount");
            if (at == 5 && value != QString::number(++groups))
                faults << QStringLiteral("009 miscounted");
        }
    }
    if (!periodic && lines.size() > 9 &&
        lines[8] != QStringLiteral("001:") + QString::number(groups))
        faults << QStringLiteral("001 does not count the groups");
    return faults;
}

// Points the HTTP client at the loopback server as the relay host.
inline void useAsRelay(const HttpsTestServer& server) {
    runtime::HttpClientConfig config;
    config.caBundlePath = TestCertificates::instance().caFile();
    config.relayHost = server.hostAndPort();
    runtime::setHttpClientConfig(config);
}

class VatRelayStandIn {
  public:
    VatRelayStandIn() {
        useAsRelay(server);
        server.setHandler([this](const RecordedRequest& r) { return answer(r); });
    }
    ~VatRelayStandIn() { runtime::setHttpClientConfig({}); }
    VatRelayStandIn(const VatRelayStandIn&) = delete;
    VatRelayStandIn& operator=(const VatRelayStandIn&) = delete;

    // The answer to a query of the method ("GETVATPeriods", "getdata", ...).
    void setQueryAnswer(const QString& method, const QByteArray& body) {
        std::lock_guard lock(mutex_);
        queryAnswers_[method] = body;
    }
    FormFields lastFields() const {
        const auto requests = server.requests();
        return requests.empty() ? FormFields() : formFieldsOf(requests.back().body);
    }

    HttpsTestServer server;

  private:
    ScriptedResponse answer(const RecordedRequest& r) {
        if (r.target != "/katre/xmlseclibs-master/veroapi_alv.php")
            return ScriptedResponse::text(404, "<html><title>404 Not Found</title></html>",
                                          "text/html");
        const FormFields fields = formFieldsOf(r.body);
        const QString url = QString::fromUtf8(fieldOf(fields, QStringLiteral("serviceurl")));
        const QString method = url.section(u'/', -2, -2);
        const QString record = QString::fromUtf8(fieldOf(fields, QStringLiteral("alvilm")));
        if (method == u"FileVATReturn" || method == u"FileECSalesList") {
            const QString form = method == u"FileVATReturn"
                                     ? QStringLiteral("VSRALVKV")
                                     : QString::fromUtf8(fieldOf(fields, QStringLiteral("form")));
            const QStringList faults = recordFaults(record, form);
            if (!faults.isEmpty())
                return ScriptedResponse::text(
                    400,
                    "<html><head><title>400 Bad Request</title></head><body>" +
                        faults.join(QStringLiteral("; ")).toUtf8() + "</body></html>",
                    "text/html");
            return ScriptedResponse::text(
                200, "{\"AcceptedTimestamp\":\"2024-06-12T09:05:07Z\",\"ReceiptId\":\"R1\"}",
                "application/json");
        }
        std::lock_guard lock(mutex_);
        return ScriptedResponse::text(200, queryAnswers_.value(method), "application/json");
    }

    mutable std::mutex mutex_;
    QMap<QString, QByteArray> queryAnswers_;
};

}  // namespace kx::test
