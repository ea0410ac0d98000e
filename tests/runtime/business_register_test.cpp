/*
 * Tests the company lookup HaeYritystiedot() against a local HTTPS server that gives scripted
 * answers. SetUp() stores the server's address as the register setting, a test queues an answer
 * and makes the call, and then the returned name, the four caller's strings, the recorded prompts
 * and the requests seen by the server are checked. The strings are passed as outputs and start
 * with recognisable values, so an output left alone can be told from one that was filled. Answers
 * must be queued before the call, which returns when the lookup is over.
 */
#include "runtime/business_register.h"

#include "common/https_test_server.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using kx::runtime::HaeYritystiedot;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace core = kx::core;
namespace runtime = kx::runtime;
namespace ui = kx::platform::ui;

namespace {

QByteArray fixture(const char* name) {
    return kx::test::readFileBytes(
        kx::test::fixturePath(QStringLiteral("business_register/") + QString::fromLatin1(name)));
}

ScriptedResponse jsonAnswer(const QByteArray& body) {
    return ScriptedResponse::text(200, body, "application/json;charset=utf-8");
}

class BusinessRegister : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings store of its own per test, in the test folders.
        QStandardPaths::setTestModeEnabled(true);
        core::OhjelmaKoodi =
            QStringLiteral("TESTI-") +
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left. Test mode and the program code are
        // set first, so that the path is that of this test's own store.
        QFile::remove(core::registryStoreFile());
        runtime::HttpClientConfig config;
        // The local server uses a test certificate, so the client is given the matching CA file to
        // verify it with.
        config.caBundlePath = kx::test::TestCertificates::instance().caFile();
        runtime::setHttpClientConfig(config);
        // The slash is added on purpose: each test then runs with an address that has to be
        // trimmed before the path is joined to it.
        pointRegisterAt(server_.baseUrl() + u'/');
    }
    void TearDown() override {
        runtime::setHttpClientConfig({});
        // Removed while test mode and the program code still hold; after the two resets below, the
        // path could be that of another store.
        QFile::remove(core::registryStoreFile());
        QStandardPaths::setTestModeEnabled(false);
        core::resetContext();
    }
    static void pointRegisterAt(const QString& address) {
        // A failure here ends this helper but not SetUp(), so the test body would still run, with
        // no address stored.
        ASSERT_EQ(core::WriteSetting(QStringLiteral("HKCU"),
                                     QString::fromLatin1(runtime::kBusinessRegisterSection),
                                     QString::fromLatin1(runtime::kBusinessRegisterKey),
                                     QStringLiteral("S"), address),
                  core::SettingDone);
    }

    // GoogleTest builds a new fixture object for each test, so the server's counts and the
    // recorded prompts start from nothing.
    HttpsTestServer server_;
    ui::ScriptedPrompts prompts_;
    QString name_ = QStringLiteral("caller's name");
    QString street_ = QStringLiteral("caller's street");
    QString postCode_ = QStringLiteral("caller's code");
    QString city_ = QStringLiteral("caller's city");
};

}  // namespace

TEST_F(BusinessRegister, TheBaseAddressIsASetting) {
    EXPECT_EQ(runtime::businessRegisterAddress(), server_.baseUrl());  // trailing "/" dropped
    // Removing the store in the middle of the test shows that the address is read again at each
    // call and not kept from the first.
    QFile::remove(core::registryStoreFile());
    EXPECT_EQ(runtime::businessRegisterAddress(), QString());
}

// Without the setting a valid business ID went to a register host written in
// the code; now nothing is asked and the message names the settings row.
TEST_F(BusinessRegister, AnUnsetAddressAsksNothingAndNamesTheSetting) {
    QFile::remove(core::registryStoreFile());
    // The business ID is a valid one, so it is the missing address that stops the call.
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt,
              u"Yritysrekisterin palvelun osoitetta ei ole asetettu, eikä mitään kysytty. "
              "Merkitse osoite kohtaan Asetukset › Verkkopalvelujen asetukset › "
              "Yritysrekisterin palvelu (osoite).");
    // Checked besides the request list, since a connection could be opened without a request being
    // completed on it.
    EXPECT_EQ(server_.connectionCount(), 0);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(BusinessRegister, GivesTheNameAndTheSecondAddressOfTheFirstResult) {
    server_.enqueue(jsonAnswer(fixture("two_addresses.json")));
    const QString result =
        HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_);

    // The name comes back twice, as the return value and in name_; the other three values come
    // only through their strings.
    EXPECT_EQ(result, QString::fromUtf8("Esimerkki Kärkkäinen Oy"));
    EXPECT_EQ(name_, QString::fromUtf8("Esimerkki Kärkkäinen Oy"));
    EXPECT_EQ(street_, QString::fromUtf8("Väinönkatu 12 B 7"));
    EXPECT_EQ(postCode_, u"40100");
    EXPECT_EQ(city_, QString::fromUtf8("JYVÄSKYLÄ"));
    EXPECT_TRUE(prompts_.shown().empty());

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The single slash before "tr" shows that the setting's own slash was dropped. The hyphen of
    // the business ID arrives percent-encoded as %2D.
    EXPECT_EQ(requests[0].target,
              "/tr/v1?totalResults=false&maxResults=10&resultsFrom=0&businessId=1234567%2D1");
}

TEST_F(BusinessRegister, AnInvalidBusinessIdIsRefusedWithoutARequest) {
    // The check digit comes from the weights 7, 9, 10, 5, 8, 4, 2. For 1234567 the sum is
    // 7+18+30+20+40+24+14 = 153, which leaves 10 when divided by 11, and 11-10 gives 1. So
    // 1234567-1 is valid and the first entry is not.
    const char* ids[] = {"1234567-2",      // wrong check digit
                         "1234567-1&x=1",  // something added to the query
                         "../../admin",    // a path
                         "",               // nothing
                         "12345671 OR 1=1"};
    for (const char* id : ids) {
        prompts_.clear();
        EXPECT_EQ(HaeYritystiedot(QString::fromLatin1(id), name_, street_, postCode_, city_),
                  u"caller's name")
            << id;
        ASSERT_EQ(prompts_.shown().size(), 1u) << id;
        EXPECT_EQ(prompts_.last().title, u"Y-tunnuksen tarkistus") << id;
    }
    // Checked once after the loop, because the strings are shared by the rounds and a change made
    // in an earlier one would still show.
    EXPECT_EQ(name_, u"caller's name");
    EXPECT_EQ(street_, u"caller's street");
    EXPECT_EQ(postCode_, u"caller's code");
    EXPECT_EQ(city_, u"caller's city");
    EXPECT_EQ(server_.connectionCount(), 0);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(BusinessRegister, ACompanyWithOneAddressGivesTheNameOnly) {
    server_.enqueue(jsonAnswer(fixture("one_address.json")));
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("7654321-2"), name_, street_, postCode_, city_),
              u"Pieni Toiminimi");
    // The address is taken from the second entry only; a lone first address is not used in its
    // place.
    EXPECT_EQ(street_, u"caller's street");
    EXPECT_EQ(postCode_, u"caller's code");
    EXPECT_EQ(city_, u"caller's city");
}

TEST_F(BusinessRegister, AnEmptyResultListChangesNothing) {
    server_.enqueue(jsonAnswer(fixture("no_results.json")));
    // With no result the return value is the name the caller passed in, and no message is shown,
    // so the caller can't tell this from a failed lookup by the name alone.
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    EXPECT_EQ(street_, u"caller's street");
    EXPECT_EQ(postCode_, u"caller's code");
    EXPECT_EQ(city_, u"caller's city");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(BusinessRegister, EachOutputIsReadByItself) {
    // A missing or null key leaves that output alone; the others are filled.
    server_.enqueue(jsonAnswer(
        R"({"results":[{"name":null,"addresses":[{},{"street":"Katu 2","city":"OULU"}]}]})"));
    // The empty first address is there so that the filled one stands second. The null name leaves
    // the caller's name as the return value, and the absent postal code doesn't keep street and
    // city from being set.
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    EXPECT_EQ(street_, u"Katu 2");
    EXPECT_EQ(postCode_, u"caller's code");
    EXPECT_EQ(city_, u"OULU");
}

// A cut-off answer used to be read as far as it went, so a name could come
// from an answer that never arrived whole; now it changes nothing.
TEST_F(BusinessRegister, ATruncatedAnswerChangesNothing) {
    // The last "city" key is that of the second address. Cutting there also loses the closing
    // brackets, so the body is no longer valid JSON.
    const QByteArray whole = fixture("two_addresses.json");
    // Cut before the city of the second address: name, street and postal
    // code would all have been read.
    server_.enqueue(jsonAnswer(whole.left(whole.lastIndexOf("\"city\""))));
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    EXPECT_EQ(street_, u"caller's street");
    EXPECT_EQ(city_, u"caller's city");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(BusinessRegister, AnErrorPageOrAFailedRequestChangesNothing) {
    server_.enqueue(ScriptedResponse::text(404, "<html><body>Not found</body></html>",
                                           "text/html; charset=utf-8"));
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    // An HTTP error status is passed over silently, unlike the broken connection below, which
    // gives one message.
    EXPECT_TRUE(prompts_.shown().empty());

    // The HTTP client reports a failed request itself; nothing more is shown.
    server_.enqueue(ScriptedResponse::closeWithoutAnswer());
    // Queued twice so that a repeated attempt would go unanswered too; the user must still see a
    // single message.
    server_.enqueue(ScriptedResponse::closeWithoutAnswer());
    EXPECT_EQ(HaeYritystiedot(QStringLiteral("1234567-1"), name_, street_, postCode_, city_),
              u"caller's name");
    EXPECT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(street_, u"caller's street");
}
