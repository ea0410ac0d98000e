// The two-phase direct transfer on a loopback HTTPS relay: what each answer
// does to the log and to the direct-transfer file.

#include "taxcard_inputs_fixture.h"

#include "core/settings_texts.h"
#include "payroll/inputs/direct_transfer.h"

#include <QFile>

using namespace Qt::StringLiterals;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace in = kx::payroll::inputs;
namespace ui = kx::platform::ui;

namespace {

class DirectTransfer : public kx::test::TaxCardCompany {
  protected:
    in::DirectTransferExchange exchange(const QString& id) {
        in::DirectTransferExchange e;
        e.user = kx::test::kYtunnus;
        e.password = u"sala&=+ %"_s;
        e.companyName = u"Palkka Oy"_s;
        e.companyId = kx::test::kYtunnusYhtio;
        e.retrievalId = id;
        e.requestText = id.isEmpty() ? u"VKESSPAE2025...\r\n"_s : QString();
        e.stateFile = stateFile();
        return e;
    }
    QString stateFile() { return folder.file(u"vk_suorasiirto001.txt"_s); }
    QString state() {
        QFile f(stateFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : u"<none>"_s;
    }
    QStringList logged;
    kx::runtime::SendLog log{folder.path(), u"verokorttihaku.log"_s,
                             [this](const QString& line) { logged << line.trimmed(); }};
};

}  // namespace

TEST_F(DirectTransfer, TheRequestPostsItsFieldsInOrderAndStoresTheRetrievalId) {
    HttpsTestServer server;
    useRelay(server);
    ui::ScriptedPrompts prompts;
    kx::test::writeFileBytes(stateFile(), "data_received_id=7\r\ndata_updated_to_db=1\r\n");
    server.enqueue(
        ScriptedResponse::text(200, "<Accepted>true</Accepted><RetrievalId>R-42</RetrievalId>"));
    const in::DirectTransferOutcome out = in::hae_verokortit(exchange(QString()), log);
    EXPECT_EQ(out.kind, in::DirectTransferOutcome::Kind::Accepted);
    ASSERT_EQ(server.requests().size(), 1u);
    const kx::test::RecordedRequest r = server.requests().front();
    EXPECT_EQ(r.target, "/katre/xmlseclibs-master/apitamopki_send.php");
    EXPECT_EQ(r.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    const auto fields = formFields(r.body);
    ASSERT_EQ(fields.size(), 5);
    const QStringList names{u"username"_s, u"password"_s, u"xml"_s, u"serviceurl"_s,
                            u"retrievalid"_s};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fields[i].first, names[i]);
    EXPECT_EQ(fields[1].second, u"sala&=+ %"_s);  // encoded exactly once
    EXPECT_EQ(fields[2].second, u"VKESSPAE2025...\r\n"_s);
    EXPECT_EQ(fields[3].second, u"https://tamo.example.invalid/wsapp/apitamopki?wsdl"_s);
    EXPECT_FALSE(r.body.contains("sala&"));
    // The other lines of the file stay.
    EXPECT_EQ(kx::core::LueTiedostoAsetus(stateFile(), u"retrieval_id"_s), u"R-42"_s);
    EXPECT_EQ(kx::core::LueTiedostoAsetus(stateFile(), u"data_updated_to_db"_s), u"1"_s);
    EXPECT_TRUE(kx::test::ownerOnly(stateFile()));
    EXPECT_TRUE(logged.contains(u"Saatiin hakutunnus."_s) ||
                std::any_of(logged.begin(), logged.end(),
                            [](const QString& l) { return l.endsWith(u"Saatiin hakutunnus."_s); }));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DirectTransfer, EachRetrievalAnswerLeavesTheFileAsItsStateSays) {
    const QString a =
        kx::test::cardRecord(u"2025"_s, kx::test::kHetuA, u"25000"_s, u"18"_s, u"40"_s);
    const QString b =
        kx::test::cardRecord(u"2025"_s, kx::test::kHetuB, u"5000"_s, u"12"_s, u"30"_s);
    const QString pending = u"retrieval_id=R-1\r\n"_s;
    const struct {
        const char* name;
        QByteArray answer;
        in::DirectTransferOutcome::Kind kind;
        QString file;     // the file afterwards
        QString lastLog;  // ends the last log line
        bool message;
    } cases[] = {
        {"ok",
         ("<Status>Ok</Status>\nxx\n" + a + "\n" + b + "\nyy\n" +
          kx::test::cardRecord(u"1999"_s, kx::test::kHetuC, u"1"_s, u"1"_s, u"1"_s) + "\n" + a)
             .toLatin1(),
         in::DirectTransferOutcome::Kind::Received,
         u"retrieval_id=R-1\r\ndata_received_id=R-1\r\ndata_updated_to_db=0\r\n"_s + a + u"\r\n"_s +
             b + u"\r\n\r\n"_s,
         u"Verokortit noudettu"_s, false},
        {"wait", "<Status>Wait</Status><Information>Ei valmis</Information>",
         in::DirectTransferOutcome::Kind::Wait, pending, u"Ei valmis"_s, false},
        {"unknown", "<Status>Error</Status><Information>Tuntematon noutotunniste!</Information>",
         in::DirectTransferOutcome::Kind::Failed, u"retrieval_id=\r\n"_s,
         u"Haku epäonnistui Tuntematon noutotunniste!"_s, false},
        {"other", "<Information>Palvelu suljettu</Information>",
         in::DirectTransferOutcome::Kind::Failed, pending, u"Haku epäonnistui Palvelu suljettu"_s,
         false},
        {"login", "Kirjautuminen epäonnistui", in::DirectTransferOutcome::Kind::LoginRefused,
         pending, QString(), true},
        {"empty", "", in::DirectTransferOutcome::Kind::Failed, pending, u"Haku epäonnistui"_s,
         false},
    };
    for (const auto& c : cases) {
        HttpsTestServer server;
        useRelay(server);
        ui::ScriptedPrompts prompts;
        logged.clear();
        kx::test::writeFileBytes(stateFile(), pending.toLatin1());
        server.enqueue(ScriptedResponse::text(200, c.answer));
        const in::DirectTransferOutcome out = in::hae_verokortit(exchange(u"R-1"_s), log);
        EXPECT_EQ(out.kind, c.kind) << c.name;
        EXPECT_EQ(state(), c.file) << c.name;
        EXPECT_EQ(prompts.shown().size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(prompts.last().prompt, u"Kirjautuminen epäonnistui"_s);
            EXPECT_TRUE(logged.isEmpty()) << c.name;
        } else {
            ASSERT_FALSE(logged.isEmpty()) << c.name;
            EXPECT_TRUE(logged.last().endsWith(c.lastLog))
                << c.name << " " << logged.last().toStdString();
        }
    }
}

TEST_F(DirectTransfer, AWrongBusinessIdSendsNothing) {
    HttpsTestServer server;
    useRelay(server);
    ui::ScriptedPrompts prompts;
    in::DirectTransferExchange e = exchange(QString());
    e.companyId = u"1234567-2"_s;
    const in::DirectTransferOutcome out = in::hae_verokortit(e, log);
    EXPECT_EQ(out.kind, in::DirectTransferOutcome::Kind::NotSent);
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, u"Y-tunnuksen tarkistus"_s);
}

namespace {

// Without the producer's ID the request's producer field was "_PA" alone;
// without the service's address it went to no host. Either now stops the
// request before anything is sent and names the setting.
TEST_F(DirectTransfer, WithoutTheProducerIdOrTheServiceAddressNothingIsSent) {
    const struct {
        void (*unset)(in::TaxServiceSettings&);
        QString told;
    } cases[] = {
        {[](in::TaxServiceSettings& s) { s.producerBusinessId.clear(); },
         u"Ohjelmiston tuottajan y-tunnus puuttuu. Merkitse se kohtaan Asetukset › "
         "Verkkopalvelujen asetukset › Ohjelmiston tuottajan y-tunnus."_s},
        {[](in::TaxServiceSettings& s) { s.efilingAddress.clear(); },
         u"Palvelun osoitetta ei ole asetettu, eikä mitään lähetetty. Merkitse se kohtaan "
         "Asetukset › Verkkopalvelujen asetukset › Verokorttien suorasiirto."_s},
    };
    HttpsTestServer server;
    useRelay(server);
    const in::TaxServiceSettings complete = in::taxServiceSettings();
    for (const auto& c : cases) {
        in::TaxServiceSettings s = complete;
        c.unset(s);
        in::setTaxServiceSettings(s);
        ui::ScriptedPrompts prompts;
        const in::DirectTransferOutcome out = in::hae_verokortit(exchange(QString()), log);
        EXPECT_EQ(out.kind, in::DirectTransferOutcome::Kind::NotSent);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, c.told);
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
