// One exchange through a loopback stand-in of the signing relay: the checks
// before sending, the ten fields as the relay receives them, the saved
// account, the log and the stamps on the batch's pays.

#include "common/https_test_server.h"
#include "common/test_support.h"
#include "filings/transport/certificate.h"
#include "filings/transport/relay_exchange.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/katre_account.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;
namespace db = kx::platform::db;

// The fields of a form body in order, each value decoded once.
QList<std::pair<QString, QByteArray>> formFields(const QByteArray& body) {
    QList<std::pair<QString, QByteArray>> fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields.append({QString::fromLatin1(pair.left(eq)),
                       QByteArray::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return fields;
}

class RelayExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        database = emptyPayrollCompany(folder.file("Palkat001" + db::databaseExtension()));
        database.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, TRviite, TRtila) VALUES "
            "(11, 1, #1/15/2024#, 1, '', ''), (12, 2, #1/15/2024#, 1, '', '')"_s);
        platform::secrets::setKeyFolder(folder.path() + u"keys/"_s);
        runtime::HttpClientConfig config;
        config.caBundlePath = TestCertificates::instance().caFile();
        config.relayHost = server.hostAndPort();
        runtime::setHttpClientConfig(config);
        env.productionBase = u"https://prod.ir.invalid/20170526/"_s;
        env.testBase = u"https://test.ir.invalid/20170526/"_s;
        env.clientVersion = u"1.0.0"_s;
        env.companyBusinessId = u"7654321-2"_s;
        env.accountFile = folder.file(u"katre_lahetys001.txt"_s);
        env.certificateFound = [this](const QString& id) {
            certificateChecks << id;
            return id != u"9999999-9";
        };
        env.log = &log;
        request.soapAction = u"SendWageReports"_s;
        request.deliveryId = u"20240115_1_1"_s;
        request.actionText = u"Palkkatietoilmoituksen lähetys"_s;
        request.xml = u"<?xml version=\"1.0\"?>\r\n<WageReportRequestToIR>Pää & ö</WageReportRequestToIR>\r\n"_s;
        request.dataType = u"100"_s;
        request.batch = {QDate(2024, 1, 15), u"1"_s, QString(), true};
        request.sender = u" 1234567-1 "_s;
        request.password = u"sala&=+ä"_s;
        request.savePassword = true;
        request.test = true;
    }
    void TearDown() override {
        runtime::setHttpClientConfig({});
        platform::secrets::setKeyFolder(QString());
        database = db::Database();
    }
    QString states() {
        QStringList rows;
        for (db::Recordset rs = database.openRecordset(
                 u"SELECT TRviite, TRtila FROM Palkat ORDER BY PalkkaId"_s, db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            rows << rs.value(0).toText() + u'/' + rs.value(1).toText();
        return rows.join(u' ');
    }

    TempFolder folder;
    db::Database database;
    HttpsTestServer server;
    TransferLog log{folder.path()};
    FilingEnvironment env;
    FilingRequest request;
    QStringList certificateChecks;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(RelayExchange, SendPostsTheTenFieldsAndStampsTheBatch) {
    server.enqueue(ScriptedResponse::text(
        200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
             "<AckFromIR><AckData><DeliveryDataStatus>2</DeliveryDataStatus></AckData></AckFromIR>"
             "</s:Body></s:Envelope>"));
    const FilingResult result = LahetaXML(database, env, request);
    EXPECT_EQ(result.status, u"2"_s);
    EXPECT_EQ(result.shown, u"Tilakoodi 2=Käsittelyssä."_s);
    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest r = server.requests().front();
    EXPECT_EQ(r.target, kRelayPath.toLatin1());
    EXPECT_EQ(r.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    const auto fields = formFields(r.body);
    ASSERT_EQ(fields.size(), 10);
    const QStringList names = {u"username"_s,   u"password"_s,       u"serviceurl"_s,
                               u"soapaction"_s, u"job_type"_s,       u"client_version"_s,
                               u"deliveryid"_s, u"deliverydatatype"_s, u"deliverydataowner"_s,
                               u"xml"_s};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields[i].first, names[i]);
    EXPECT_EQ(fields[0].second, "1234567-1");
    EXPECT_EQ(fields[1].second, "sala&=+\xE4");  // Windows-1252 bytes, encoded once
    EXPECT_EQ(fields[2].second, "https://test.ir.invalid/20170526/WageReportService.svc");
    EXPECT_EQ(fields[4].second, "");
    EXPECT_EQ(fields[8].second, "7654321-2");
    QByteArray wire = fields[9].second;
    wire.replace('-', '+').replace('_', '/');
    EXPECT_EQ(QByteArray::fromBase64(wire).trimmed(),
              QByteArray("<WageReportRequestToIR>P\xE4\xE4 & \xF6</WageReportRequestToIR>"));
    EXPECT_EQ(states(), u"20240115_1_1/2 20240115_1_1/2"_s);
    EXPECT_TRUE(log.boxText().contains(
        u" - Testiympäristö. Palkkatietoilmoituksen lähetys. Aineistoviite 20240115_1_1.\r\n"_s));
    EXPECT_TRUE(log.boxText().contains(u" - Tilakoodi 2=Käsittelyssä.\r\n"_s));
    // The account is kept with the password protected, never in clear.
    const QByteArray file = readFileBytes(env.accountFile);
    EXPECT_TRUE(file.contains("1234567-1"));
    EXPECT_FALSE(file.contains("sala&"));
    EXPECT_EQ(runtime::readKatreAccount(env.accountFile).password, u"sala&=+ä"_s);
    // The same sender is not checked again.
    server.enqueue(ScriptedResponse::text(200, "<r><DeliveryDataStatus>3</DeliveryDataStatus></r>"));
    LahetaXML(database, env, request);
    EXPECT_EQ(certificateChecks, QStringList{u"1234567-1"_s});
}

TEST_F(RelayExchange, RefusalsSendAndLogNothing) {
    const struct {
        const char* name;
        std::function<void(FilingRequest&)> change;
        const char* shownStart;
    } cases[] = {
        {"no sender", [](FilingRequest& r) { r.sender = u"  "_s; },
         "Merkitse ilmoituksen lähettäjän y-tunnus ja salasana."},
        {"no password", [](FilingRequest& r) { r.password.clear(); },
         "Merkitse ilmoituksen lähettäjän y-tunnus ja salasana."},
        {"no message", [](FilingRequest& r) { r.xml = u" \r\n"_s; }, "Luo ensin lähetettävä ilmoitus"},
        {"no certificate", [](FilingRequest& r) { r.sender = u"9999999-9"_s; },
         "Y-tunnukselle 9999999-9 ei löydy varmennetta."},
        {"character outside the code page", [](FilingRequest& r) { r.xml = u"<a>Ω</a>"_s; },
         "Kentässä \"xml\" on merkki \"Ω\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilingRequest changed = request;
        c.change(changed);
        const FilingResult result = LahetaXML(database, env, changed);
        const QString start = QString::fromUtf8(c.shownStart);
        EXPECT_EQ(result.shown.left(start.size()), start);
        EXPECT_TRUE(result.status.isEmpty());
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.boxText().isEmpty());
    EXPECT_EQ(states(), u"/ /"_s);
}

TEST_F(RelayExchange, UnreachableRelayPointsAtTheConnection) {
    server.enqueue(ScriptedResponse::closeWithoutAnswer());
    prompts.answer(1);
    const FilingResult result = LahetaXML(database, env, request);
    EXPECT_EQ(result.shown,
              u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s);
    EXPECT_TRUE(result.status.isEmpty());
    EXPECT_EQ(states(), u"/ /"_s);
}

// With no register service address set the relay was asked to forward the
// report to "WageReportService.svc" on no host; now nothing is sent.
TEST_F(RelayExchange, WithoutTheRegistersServiceAddressNothingIsSent) {
    const struct {
        bool test;
        const char* row;
    } cases[] = {{false, "Tulorekisteri, tuotantopalvelu"}, {true, "Tulorekisteri, testipalvelu"}};
    env.productionBase.clear();
    env.testBase.clear();
    for (const auto& c : cases) {
        FilingRequest r = request;
        r.test = c.test;
        const FilingResult result = LahetaXML(database, env, r);
        EXPECT_EQ(result.shown, u"Palvelun osoitetta ei ole asetettu, eikä mitään lähetetty. "
                                "Merkitse se kohtaan Asetukset › Verkkopalvelujen asetukset › "_s +
                                    QString::fromUtf8(c.row) + u'.');
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(states(), u"/ /"_s);
}

TEST_F(RelayExchange, WithoutARelayHostNothingIsSentAndTheUserIsToldWhereToSetIt) {
    runtime::HttpClientConfig config = runtime::httpClientConfig();
    config.relayHost.clear();
    runtime::setHttpClientConfig(config);
    const FilingResult result = LahetaXML(database, env, request);
    // The message names the settings window's row as well as the window.
    EXPECT_EQ(result.shown, u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse "
                            "se kohtaan Asetukset › Verkkopalvelujen asetukset › "
                            "Välityspalvelin."_s);
    EXPECT_TRUE(certificateChecks.isEmpty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(states(), u"/ /"_s);
}

TEST_F(RelayExchange, ACertificateCheckThatGetsNoAnswerSaysSoAndNotThatOneIsMissing) {
    env.certificateFound = relayCertificateFound;
    server.enqueue(ScriptedResponse::closeWithoutAnswer());
    prompts.answer(1);
    const FilingResult result = LahetaXML(database, env, request);
    EXPECT_TRUE(result.shown.startsWith(u"Välityspalveluun "_s + server.hostAndPort() +
                                        u" ei saatu yhteyttä"_s))
        << result.shown.toStdString();
    EXPECT_FALSE(result.shown.contains(u"varmennetta"_s));
    EXPECT_FALSE(result.shown.contains(u"WinHttp"_s));
    // Only the certificate check went out; the filing itself never did.
    for (const RecordedRequest& r : server.requests())
        EXPECT_EQ(r.target, kCertificatePath.toLatin1());
    EXPECT_TRUE(result.status.isEmpty());
    EXPECT_EQ(states(), u"/ /"_s);

    // A relay that answers that it keeps none: the certificate is missing.
    server.enqueue(ScriptedResponse::text(200, "{\"response\":\"NOK\",\"code\":\"PKI001\"}"));
    const FilingResult missing = LahetaXML(database, env, request);
    EXPECT_TRUE(missing.shown.startsWith(u"Y-tunnukselle 1234567-1 ei löydy varmennetta."_s))
        << missing.shown.toStdString();
}

}  // namespace
}  // namespace kx::test
