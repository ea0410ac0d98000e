// The relay's certificate jobs on a loopback stand-in: the fields of each
// job, the input checks, the wait while the relay answers "PKI099" and the
// result texts.

#include "filings/relay_standin.h"
#include "filings/transport/certificate.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;

QList<std::pair<QByteArray, QByteArray>> fields(const QByteArray& body) {
    QList<std::pair<QByteArray, QByteArray>> out;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        out.append({pair.left(eq), QByteArray::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return out;
}

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

class Certificates : public ::testing::Test {
  protected:
    void SetUp() override {
        job.jobType = u"get_certificate"_s;
        job.companyName = u"Palkka Oy"_s;
        job.businessId = u"1234567-1"_s;
        job.transferKey = u"  "_s + QString(32, u'K') + u" "_s;
        job.password = u"pä+/sala12345678"_s;
    }

    std::function<bool(int)> waiter() {
        return [this](int seconds) {
            waits << seconds;
            return true;
        };
    }

    LoopbackRelay relay;
    HttpsTestServer& server = relay.server;
    platform::ui::ScriptedPrompts prompts;
    CertificateJob job;
    QList<int> waits;
};

TEST_F(Certificates, EachJobSendsItsFields) {
    const struct {
        const char* job;
        QList<std::pair<QByteArray, QByteArray>> expected;
    } cases[] = {
        {"get_certificate",
         {{"companyname", "Palkka Oy"}, {"companyid", "1234567-1"}, {"transferid", QByteArray(32, 'K')},
          {"password", "p\xE4+/sala12345678"}, {"job_type", "get_certificate"}}},
        {"check_certificate",
         {{"companyname", "Palkka Oy"}, {"companyid", "1234567-1"}, {"transferid", ""},
          {"password", ""}, {"job_type", "check_certificate"}}},
        {"TEST", {{"companyname", "Palkka Oy"}, {"companyid", "1234567-1"}, {"job_type", "TEST"}}},
    };
    for (const auto& c : cases) {
        job.jobType = QString::fromLatin1(c.job);
        EXPECT_EQ(fields(certificateFormBody(job).toLatin1()), c.expected) << c.job;
    }
}

TEST_F(Certificates, InputChecksStopBeforeSending) {
    const struct {
        std::function<void(CertificateJob&)> change;
        const char* message;
    } cases[] = {
        {[](CertificateJob& j) { j.transferKey = QString(31, u'K'); }, "Varmenteen haku. Tarkista siirtoavain."},
        {[](CertificateJob& j) { j.transferKey = QString(33, u'K'); }, "Varmenteen haku. Tarkista siirtoavain."},
        {[](CertificateJob& j) { j.password = QString(15, u'p'); }, "Varmenteen haku. Tarkista salasana."},
        {[](CertificateJob& j) { j.password = QString(17, u'p'); }, "Varmenteen haku. Tarkista salasana."},
        {[](CertificateJob& j) { j.companyName = u" "_s; },
         "Varmenteen haku. Merkitse y-tunnus, yhtiön nimi, siirtoavain ja salasana."},
        {[](CertificateJob& j) {
             j.jobType = u"check_certificate"_s;
             j.businessId.clear();
             j.messages = false;
         },
         "Kirjoita y-tunnus."},
    };
    for (const auto& c : cases) {
        CertificateJob changed = job;
        c.change(changed);
        prompts.clear();
        const CertificateRun run = getCertificate(changed, waiter(), kNow);
        EXPECT_FALSE(run.found);
        EXPECT_FALSE(run.sent);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Certificates, WaitingAnswerThenOkFindsTheCertificate) {
    server.enqueue(ScriptedResponse::text(200, "x{\"code\":\"PKI099\",\"response\":\"\",\"message\":\"odota\"}y"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI000\",\"response\":\"OK\",\"message\":\"Tallennettu\"}"));
    const CertificateRun run = getCertificate(job, waiter(), kNow);
    EXPECT_TRUE(run.found);
    EXPECT_EQ(waits, QList<int>{10});
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].target, kCertificatePath.toLatin1());
    EXPECT_EQ(fields(server.requests()[1].body)[3].second, "p\xE4+/sala12345678");
    EXPECT_EQ(run.log.count(u"Haetaan varmennetta ... \r\n"_s), 1);
    EXPECT_TRUE(run.log.contains(u"Salasana: ****************"_s));
    EXPECT_FALSE(run.log.contains(u"sala1234"_s));
    EXPECT_EQ(prompts.last().prompt,
              u"Varmenteen luonti: 05.03.2024 07:08:09 OK PKI000 Tallennettu"_s);
}

TEST_F(Certificates, AnswersGiveTheirTexts) {
    const struct {
        QList<QByteArray> replies;
        bool messages;
        bool found;
        const char* shown;  // the last message; empty: none after the summary
    } cases[] = {
        {{"{\"code\":\"PKI099\"}", "{\"code\":\"PKI099\"}"}, true, false,
         "Varmennetta ei vielä saatu. Yritä myöhemmin uudelleen."},
        {{"<html>502</html>"}, true, false, "Varmenteen haku: 05.03.2024 07:08:09 Määrittelemätön virhe"},
        {{"{\"code\":\"PKI010\",\"response\":\"ERROR\",\"message\":\"Y-tunnuksella on jo varmenne\"}"},
         true, false, "Varmenteen luonti: 05.03.2024 07:08:09 ERROR PKI010 Y-tunnuksella on jo varmenne"},
    };
    for (const auto& c : cases) {
        for (const QByteArray& reply : c.replies)
            server.enqueue(ScriptedResponse::text(200, reply));
        prompts.clear();
        const CertificateRun run = getCertificate(job, waiter(), kNow);
        EXPECT_EQ(run.found, c.found);
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.shown));
    }
}

TEST_F(Certificates, SilentCheckShowsNothing) {
    job.jobType = u"check_certificate"_s;
    job.companyName = u"varmenteen_tarkistus"_s;
    job.messages = false;
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"\",\"response\":\"OK\",\"message\":\"\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI404\",\"response\":\"NOK\",\"message\":\"\"}"));
    EXPECT_TRUE(getCertificate(job, waiter(), kNow).found);
    const CertificateRun missing = getCertificate(job, waiter(), kNow);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.log, certificateSummary(job) + u"\r\n"_s);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Certificates, TransportCheckAsksAsTheCertificateCheck) {
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"\",\"response\":\"OK\",\"message\":\"\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI404\",\"response\":\"NOK\"}"));
    EXPECT_TRUE(relayCertificateFound(u"1234567-1"_s));
    EXPECT_FALSE(relayCertificateFound(u"1234567-1"_s));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].body,
              "companyname=varmenteen_tarkistus&companyid=1234567-1&transferid=&password=&job_type="
              "check_certificate");
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace kx::test
