// The certificate's validity check and renewal on a loopback relay stand-in:
// the fields, the texts of each answer, the bounded waits.

#include "filings/relay_standin.h"
#include "filings/transport/certificate_renewal.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

class Renewal : public ::testing::Test {
  protected:
    std::function<bool(int)> waiter(bool go = true) {
        return [this, go](int) {
            ++waits;
            return go;
        };
    }
    LoopbackRelay relay;
    HttpsTestServer& server = relay.server;
    platform::ui::ScriptedPrompts prompts;
    int waits = 0;
};

TEST_F(Renewal, ValidityCheckShowsTheRelaysDates) {
    server.enqueue(ScriptedResponse::text(
        200, "{\"status\":\"OK\",\"message_fi\":\"Varmenne löytyi\",\"validFrom_fi\":\"1.2.2024\","
             "\"validTo_fi\":\"1.2.2026\",\"renewAfter_fi\":\"3.12.2025\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"status\":\"NOK\",\"message_fi\":\"Ei varmennetta\"}"));
    EXPECT_EQ(checkCertificateValidity(u" 1234567-1 "_s, {}, kNow).result,
              u"Varmenteen tarkistus: 05.03.2024 07:08:09\r\nVarmenne löytyi\r\nVoimassa: 1.2.2024 - "
              "1.2.2026\r\nUusittavissa, alkaen: 3.12.2025"_s);
    EXPECT_EQ(checkCertificateValidity(u"1234567-1"_s, {}, kNow).result,
              u"Varmenteen tarkistus: 05.03.2024 07:08:09\r\nEi varmennetta"_s);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].target, kValidityPath.toLatin1());
    EXPECT_EQ(server.requests()[0].body, "companyid=1234567-1");
    EXPECT_TRUE(checkCertificateValidity(u"   "_s, {}, kNow).result.isEmpty());
    EXPECT_EQ(prompts.last().prompt, u"Kirjoita y-tunnus ja yrityksen nimi!"_s);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Renewal, AnswersGiveTheirGuidance) {
    const QString line = u"Varmenteen uusiminen: 05.03.2024 07:08:09\r\n"_s;
    const struct {
        const char* reply;
        QString result;
    } cases[] = {
        {"{\"code\":\"PKI080\",\"response\":\"NOK\",\"message\":\"too early\"}",
         line + u"NOK PKI080 too early\r\n\r\nVarmenteen voi uusia aikaisintaan 60 päivää ennen sen "
                "vanhentumista."_s},
        {"{\"code\":\"PKI080\",\"response\":\"OK\",\"message\":\"renewed\"}", line + u"OK PKI080 renewed"_s},
        {"{\"code\":\"PKI020\",\"response\":\"NOK\",\"message\":\"Company already has a certificate\"}",
         line + u"NOK PKI020 Company already has a certificate"_s},
        {"<html>500</html>", u"Varmenteen haku: 05.03.2024 07:08:09 Määrittelemätön virhe"_s},
    };
    for (const auto& c : cases) {
        server.enqueue(ScriptedResponse::text(200, c.reply));
        EXPECT_EQ(renewCertificate(u"1234567-1"_s, u"7654321-2"_s, u"Palkka Oy"_s, {}, waiter(), kNow).result,
                  c.result);
    }
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI010\",\"response\":\"NOK\",\"message\":\"x\"}"));
    const RenewalRun refused = renewCertificate(u"1234567-1"_s, {}, {}, {}, waiter(), kNow);
    EXPECT_TRUE(refused.result.startsWith(line + u"NOK PKI010 x\r\n\r\nVarmennetta ei voi uusia."_s));
    EXPECT_TRUE(refused.result.contains(u"\"Tee korvaava hakemus\""_s));
    EXPECT_TRUE(refused.result.endsWith(u"\r\n\r\n"_s));
    EXPECT_EQ(server.requests().front().body,
              "companyname=-&companyid=1234567-1&job_type=renew_certificate&environment=");
}

TEST_F(Renewal, WaitingAnswersAreAskedAgainAtMostSixTimes) {
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI099\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI000\",\"response\":\"OK\",\"message\":\"ok\"}"));
    const RenewalRun ok = renewCertificate(u"1234567-1"_s, {}, {}, {}, waiter(), kNow);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(ok.waitLog, u"Haetaan varmennetta ... \r\n"_s);
    EXPECT_TRUE(ok.lastReply.contains(u"PKI000"_s));

    server.setDefaultResponse(ScriptedResponse::text(200, "{\"code\":\"PKI099\"}"));
    waits = 0;
    const size_t before = server.requests().size();
    EXPECT_EQ(renewCertificate(u"1234567-1"_s, {}, {}, {}, waiter(), kNow).result,
              u"Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."_s);
    EXPECT_EQ(server.requests().size() - before, size_t(kRenewalRounds));
    EXPECT_EQ(waits, kRenewalRounds - 1);

    waits = 0;
    EXPECT_EQ(renewCertificate(u"1234567-1"_s, {}, {}, {}, waiter(false), kNow).result,
              u"Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."_s);
    EXPECT_EQ(waits, 1);
}

TEST_F(Renewal, DeveloperCompanyAsksAndGoesToTheTestService) {
    prompts.answer(platform::ui::answer::Ok);
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"\",\"response\":\"OK\",\"message\":\"\"}"));
    renewCertificate(u"1111111-1"_s, u"1111111-1"_s, u"Testi Oy"_s, {u"1111111-1"_s}, waiter(), kNow);
    EXPECT_EQ(prompts.shown().front().prompt, u"Varmenteen uusiminen testiyhtiölle Testi Oy 1111111-1"_s);
    EXPECT_TRUE(server.requests().front().body.endsWith("&environment=test"));
    prompts.answer(platform::ui::answer::Cancel);
    EXPECT_TRUE(renewCertificate(u"1111111-1"_s, {}, {}, {u"1111111-1"_s}, waiter(), kNow).result.isEmpty());
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace kx::test
