/*
 * Drives the blocking HTTP client against a scripted HTTPS server on the local machine and checks
 * both ends of an exchange: what the server received and what the caller got back. A test queues
 * scripted answers, calls WebRequest, MakeWebRequest or GetFromServer, then compares the returned
 * text, the status and the recorded requests. Client settings are global, so the fixture points
 * them at the test authority's certificate before a test and clears them afterwards. Failures in
 * the exchange surface as an empty answer, status 0 and one recorded prompt, while an HTTP error
 * status counts as an ordinary answer.
 */
#include "runtime/http_client.h"
#include "platform/ui/prompt.h"
#include "runtime/http_encodings.h"

#include "common/https_test_server.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>

using namespace kx::runtime;
using kx::test::HttpsTestServer;
using kx::test::RecordedRequest;
using kx::test::ScriptedResponse;

namespace {

// Header lines are passed as one string with a line feed between them and none at the end. Most
// tests reuse these two lines, which also switch off the client's own default Content-Type.
const QString kRelayHeaders =
    QStringLiteral("Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8");
// Start of the prompt for a failed exchange. Tests compare this prefix where the rest of the
// wording may vary, and the whole text where it is fixed.
const QString kConnectionMessage =
    QStringLiteral("Virhetilanne, internet yhteys: ");

// Supplies the certificate settings and the prompt recorder. GoogleTest builds a new fixture
// object for each test, so prompts_ starts empty there; a test that loops over several cases has
// to clear it itself.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Everything but the bundle path stays at its default. Without this path the client has no
        // reason to accept the test server's certificate, and the https tests would end in a
        // prompt instead of an answer.
        HttpClientConfig config;
        config.caBundlePath = kx::test::TestCertificates::instance().caFile();
        setHttpClientConfig(config);
    }
    // The settings outlive the fixture object, so they go back to the defaults here. Otherwise the
    // own-server aliases set by one test would still be in force in the next.
    void TearDown() override { setHttpClientConfig({}); }

    // The one request the server got.
    static RecordedRequest onlyRequest(const HttpsTestServer& server) {
        // Works on a copy of the list taken at this moment, so call it after the exchange is over
        // and before a second request goes to the same server.
        const std::vector<RecordedRequest> got = server.requests();
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. The test
        // therefore runs on after a wrong count, and the next line has to cope with an empty list:
        // it returns a blank request rather than calling front() on nothing.
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? RecordedRequest() : got.front();
    }

    // Records the prompts the client raises, so a test can assert that the user saw exactly one
    // message, or none.
    kx::platform::ui::ScriptedPrompts prompts_;
};

// Follows a form from its field values to the bytes on the wire, covering the encoding, the
// headers and the framing in one exchange.
TEST_F(HttpClientTest, FormBodyReachesTheServerByteForByte) {
    HttpsTestServer server;
    server.enqueue(ScriptedResponse::text(200, "{\"status\":\"success\",\"code\":200}",
                                          "application/json; charset=utf-8"));
    // Standard Base64 uses + and /, which have meanings of their own in a form body or an address.
    // Swapping them for - and _ gives the URL-safe alphabet, so BuildQuery has nothing to escape
    // in the payload.
    QString payload = Base64Encode(QStringLiteral("<Finvoice>Äö & ü</Finvoice>"));
    payload.replace(u'+', u'-').replace(u'/', u'_');
    // Two kinds of value go in. The user name is raw, and its & comes out as %26. The password is
    // already escaped by UrlEncodeAnsi, with ä as the single byte %E4, and must come out
    // unchanged: a second escaping would turn %26 into %2526.
    const QString body = BuildQuery(
        {"username", "password", "jobname", "xml", "client_version", "test"},
        {QStringLiteral("yritys&co"), UrlEncodeAnsi(QStringLiteral("s&lä sana%")),
         QStringLiteral("einvoice_send"), payload, QStringLiteral("4.70.1"), QStringLiteral("1")});
    // Starts at a value no exchange yields, so the check below proves that the client wrote the
    // status.
    int status = -1;
    const QString answer = WebRequest(server.hostAndPort(), QStringLiteral("https"),
                                      QStringLiteral("/app/index.php?page=KXWS"), body,
                                      kRelayHeaders, {}, 60, &status);
    EXPECT_EQ(answer, QStringLiteral("{\"status\":\"success\",\"code\":200}"));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(prompts_.shown().empty());

    const RecordedRequest request = onlyRequest(server);
    const QByteArray expected =
        "username=yritys%26co&password=s%26l%E4%20sana%25&jobname=einvoice_send&xml=" +
        payload.toLatin1() + "&client_version=4.70.1&test=1";
    EXPECT_EQ(request.body, expected);
    // The raw request has to end with the blank line and the body, which rules out chunk markers
    // around the body or stray bytes after it.
    EXPECT_TRUE(request.raw.endsWith("\r\n\r\n" + expected));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/app/index.php?page=KXWS");
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(request.headerCount("Content-Type"), 1);
    EXPECT_EQ(request.header("Accept-Encoding"), QByteArray("UTF-8"));
    EXPECT_EQ(request.header("User-Agent"), QByteArray("KX4700"));
    // The length is counted in bytes of the encoded body, not in characters of the original field
    // values.
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(expected.size()));
    // An Expect header would make the client wait for the server's go-ahead before sending the
    // body.
    EXPECT_FALSE(request.header("Expect").has_value());
}

TEST_F(HttpClientTest, LargeBodyIsSentOnceAndWhole) {
    HttpsTestServer server;
    // Base64 turns three bytes into four characters, so 3 MiB of input gives a body of at least 4
    // MiB, too large to go out in a single write.
    const QString body =
        BuildQuery({"pdf"}, {Base64EncodeBytes(QByteArray(3 * 1024 * 1024, '\x5A'))});
    const QString answer = WebRequest(server.hostAndPort(), QStringLiteral("https"),
                                      QStringLiteral("p"), body, kRelayHeaders);
    // Nothing was queued, so this is the server's default answer. Other tests rely on the same
    // "ok".
    EXPECT_EQ(answer, QStringLiteral("ok"));
    EXPECT_EQ(onlyRequest(server).body, body.toLatin1());
    // A single connection shows that the body was not started again on a new one.
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(HttpClientTest, EmptyHeadersSendTextHtmlAndBadLinesAreNotSent) {
    HttpsTestServer server;
    // With no header lines at all the client supplies text/html itself, and an empty body still
    // gets an explicit Content-Length of 0. The protocol in capitals is accepted as well.
    MakeWebRequest(server.hostAndPort(), QStringLiteral("HTTPS"), QString(), QString(), QString());
    RecordedRequest request = onlyRequest(server);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), QByteArray("text/html"));
    EXPECT_EQ(request.headerCount("Content-Type"), 1);
    EXPECT_EQ(request.header("Content-Length"), QByteArray("0"));

    HttpsTestServer second;
    // Mixes line endings and faulty lines in one header string. Both \r\n and \n end a line; a
    // line without a colon is skipped.
    MakeWebRequest(
        second.hostAndPort(), QStringLiteral("https"), QStringLiteral("x"), QStringLiteral("b"),
        QStringLiteral("X-One: 1\r\nX-Two: a: b\nnocolon\nX-Three: 3\n"
                       "User-Agent: other\nContent-Length: 99\nX-Bad: a\rInjected: 1\nX-One: 2"));
    request = onlyRequest(second);
    EXPECT_EQ(request.header("X-One"), QByteArray("2"));  // a later line replaces an earlier one
    EXPECT_EQ(request.headerCount("X-One"), 1);
    EXPECT_FALSE(request.header("X-Two").has_value());  // its value holds ": "
    EXPECT_EQ(request.header("X-Three"), QByteArray("3"));
    // The client keeps its own User-Agent and Content-Length whatever the caller writes. Had the
    // 99 gone out, the server would wait for 98 bytes that never come, as the body "b" is one byte
    // long.
    EXPECT_EQ(request.header("User-Agent"), QByteArray("KX4700"));
    EXPECT_EQ(request.header("Content-Length"), QByteArray("1"));
    // A carriage return alone does not end a line here, so "a\rInjected: 1" is one value. The
    // whole line is dropped; passing it on could make a receiver see a second header.
    EXPECT_FALSE(request.header("X-Bad").has_value());
    EXPECT_FALSE(request.header("Injected").has_value());
    // Header lines were given, so no Content-Type of ours.
    EXPECT_FALSE(request.header("Content-Type").has_value());
    EXPECT_EQ(request.body, "b");
}

// Only text is built here, so neither the fixture nor a server is needed.
TEST(WebRequestAddress, JoinsHostAndPathWithOneSlash) {
    struct Case {
        const char* host;
        const char* protocol;
        const char* path;
        const char* address;
    };
    // The protocol comes out in lower case and its own "//" is kept. Behind it a doubled slash
    // becomes one: "h/" and "/p" give "h/p". The query is not spared, so "u=x//y" arrives as
    // "u=x/y"; a path value that needs two slashes in a row must be escaped beforehand.
    const Case cases[] = {
        {"h/", "https", "/p", "https://h/p"},
        {"h", "HTTPS", "", "https://h"},
        {"h//", "http", "", "http://h//"},  // an empty path leaves the host alone
        {"h", "https", "p", "https://h/p"},
        {"h", "https", "a///b", "https://h/a//b"},  // one pass: three slashes become two
        {"h/", "https", "/p?u=x//y", "https://h/p?u=x/y"},
        {"h/app/", "Https", "/index.php", "https://h/app/index.php"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webRequestAddress(QString::fromLatin1(c.host), QString::fromLatin1(c.protocol),
                                    QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.address))
            << c.host << " " << c.path;
}

TEST_F(HttpClientTest, PathReachesTheServerWithOneSlash) {
    HttpsTestServer server;
    // Host and path both bring a slash, yet the server must see one, with the query string intact.
    WebRequest(server.hostAndPort() + u'/', QStringLiteral("https"),
               QStringLiteral("/app/x.php?a=1"), QString(), kRelayHeaders);
    EXPECT_EQ(onlyRequest(server).target, "/app/x.php?a=1");
}

TEST_F(HttpClientTest, ErrorAnswerTextAndStatusReachTheCaller) {
    HttpsTestServer server;
    // A 500 still carries text worth showing, so the client hands over both text and status and
    // leaves the judgement to the caller. No prompt appears, because the exchange itself
    // succeeded.
    server.enqueue(ScriptedResponse::text(500, "Tietokantavirhe: yhteys katkesi"));
    int status = 0;
    const QString answer =
        WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                   QStringLiteral("a=1"), kRelayHeaders, {}, 0, &status);
    EXPECT_EQ(answer, QStringLiteral("Tietokantavirhe: yhteys katkesi"));
    EXPECT_EQ(status, 500);
    EXPECT_TRUE(prompts_.shown().empty());

    // An empty 404 returns the same empty string as a failed exchange. The status tells them
    // apart: 404 here, 0 when no usable answer came.
    server.enqueue(ScriptedResponse::text(404, "", ""));
    EXPECT_EQ(GetFromServer(server.baseUrl(), QStringLiteral("x"), &status), QString());
    EXPECT_EQ(status, 404);
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(HttpClientTest, CertificatesThatCannotBeTrustedAreRefused) {
    // Two separate checks are covered: whether the issuer is known, and whether the certificate
    // was made out for the host being called. Passing one must not excuse the other.
    for (HttpsTestServer::Certificate certificate :
         {HttpsTestServer::Certificate::SelfSigned, HttpsTestServer::Certificate::WrongHost}) {
        HttpsTestServer server(certificate);
        prompts_.clear();
        int status = -1;
        const QString answer =
            WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                       QStringLiteral("password=secret"), kRelayHeaders, {}, 0, &status);
        EXPECT_EQ(answer, QString());
        EXPECT_EQ(status, 0);
        // The refusal has to come during the handshake. Checked any later, the password in the
        // body would already have left.
        EXPECT_TRUE(server.requests().empty());  // nothing was sent over it
        // ASSERT, because last() below needs a recorded prompt. A failure here leaves the whole
        // test, so the remaining certificate is not tried.
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage))
            << prompts_.last().prompt.toStdString();
        EXPECT_EQ(prompts_.last().style, kx::platform::ui::style::OkOnly);
        EXPECT_EQ(prompts_.last().title, kx::platform::ui::applicationTitle());
    }
}

TEST_F(HttpClientTest, TheTestAuthorityIsNotTrustedWithoutTheSetting) {
    // Undoes what SetUp configured. The same kind of server answers in the other tests, so the
    // refusal here shows that their trust comes from caBundlePath and from nothing else.
    setHttpClientConfig({});  // the system's store only
    HttpsTestServer server;
    EXPECT_EQ(WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                         QString(), kRelayHeaders),
              QString());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(prompts_.shown().size(), 1u);
}

TEST_F(HttpClientTest, RedirectFromHttpsToHttpIsRefused) {
    // Two servers are needed: one to give the redirect and one to prove, by its connection count,
    // that nobody followed it.
    HttpsTestServer plain(HttpsTestServer::Certificate::PlainHttp);
    HttpsTestServer server;
    server.enqueue(
        ScriptedResponse::redirect(302, (plain.baseUrl() + QStringLiteral("/steal")).toLatin1()));
    int status = -1;
    const QString answer =
        WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("login"),
                   QStringLiteral("password=secret"), kRelayHeaders, {}, 0, &status);
    EXPECT_EQ(answer, QString());
    // The 302 is not passed on. A refused redirect counts as a failed exchange, so the caller gets
    // 0 and a prompt.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(server.requests().size(), 1u);
    // Counts connections and not just requests: even opening one to the plain address would be too
    // much.
    EXPECT_EQ(plain.connectionCount(), 0);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage));
    EXPECT_TRUE(prompts_.last().prompt.contains(QStringLiteral("ohjausta ei seurattu")))
        << prompts_.last().prompt.toStdString();
    // The prompt explains the refusal without quoting the body that was being sent.
    EXPECT_FALSE(prompts_.last().prompt.contains(QStringLiteral("secret")));
}

TEST_F(HttpClientTest, OtherRedirectsAreFollowedAndABodyGoesOnlyToItsAddress) {
    HttpsTestServer target;
    target.enqueue(ScriptedResponse::text(200, "perillä"));
    HttpsTestServer server;
    // The redirect points at the second https server, so the address changes but the protection
    // does not, and the client may follow it.
    server.enqueue(
        ScriptedResponse::redirect(302, (target.baseUrl() + QStringLiteral("/new")).toLatin1()));
    int status = 0;
    EXPECT_EQ(WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("old"),
                         QStringLiteral("a=1"), kRelayHeaders, {}, 0, &status),
              QStringLiteral("perillä"));
    // The caller sees the final status, not the 302 on the way.
    EXPECT_EQ(status, 200);
    EXPECT_EQ(onlyRequest(server).body, "a=1");
    // A redirected POST goes on as a GET without the body.
    const RecordedRequest followed = onlyRequest(target);
    EXPECT_EQ(followed.method, "GET");
    EXPECT_EQ(followed.target, "/new");
    EXPECT_TRUE(followed.body.isEmpty());

    // From plain http up to https is allowed.
    HttpsTestServer plain(HttpsTestServer::Certificate::PlainHttp);
    plain.enqueue(
        ScriptedResponse::redirect(301, (target.baseUrl() + QStringLiteral("/secure")).toLatin1()));
    target.enqueue(ScriptedResponse::text(200, "suojattu"));
    EXPECT_EQ(GetFromServer(plain.baseUrl(), QStringLiteral("start")), QStringLiteral("suojattu"));
    EXPECT_TRUE(prompts_.shown().empty());
}

// Fault mended: after an answer that could not be read the client sent the
// same request once more, so a POST (a filing, an invoice batch) could reach
// the server twice. A POST is now sent exactly once and the failure shown.
TEST_F(HttpClientTest, PostIsNeverSentTwice) {
    // One answer is missing altogether, the other arrives but is not HTTP. In both cases the
    // client cannot know whether the server acted on the request. The queued "second" would show
    // up as the answer if the client asked again.
    for (const ScriptedResponse& broken :
         {ScriptedResponse::closeWithoutAnswer(), ScriptedResponse::rawBytes("garbage\r\n\r\n")}) {
        HttpsTestServer server;
        server.enqueue(broken);
        server.enqueue(ScriptedResponse::text(200, "second"));
        prompts_.clear();
        const QString answer =
            WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                       QStringLiteral("jobname=send"), kRelayHeaders);
        EXPECT_EQ(answer, QString());
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.connectionCount(), 1);
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage));
    }
}

TEST_F(HttpClientTest, GetIsAskedOnceMoreAfterAnUnreadableAnswer) {
    // A GET may be repeated because asking again changes nothing by HTTP's rules. The first
    // failure stays hidden from the user when the second try succeeds.
    HttpsTestServer server;
    server.enqueue(ScriptedResponse::closeWithoutAnswer());
    server.enqueue(ScriptedResponse::text(200, "connect ok"));
    EXPECT_EQ(GetFromServer(server.baseUrl(), QStringLiteral("db.php?sql=")),
              QStringLiteral("connect ok"));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(prompts_.shown().empty());

    HttpsTestServer garbled;
    garbled.enqueue(ScriptedResponse::rawBytes("garbage\r\n\r\n"));
    garbled.enqueue(ScriptedResponse::text(200, "second"));
    EXPECT_EQ(GetFromServer(garbled.baseUrl(), QStringLiteral("x")), QStringLiteral("second"));
    EXPECT_EQ(garbled.requests().size(), 2u);
    EXPECT_TRUE(prompts_.shown().empty());

    // Marks the limit: two tries in all. The third answer is left in the queue, and the two
    // failures together raise one prompt.
    HttpsTestServer failing;
    failing.enqueue(ScriptedResponse::closeWithoutAnswer());
    failing.enqueue(ScriptedResponse::closeWithoutAnswer());
    failing.enqueue(ScriptedResponse::text(200, "third"));
    EXPECT_EQ(GetFromServer(failing.baseUrl(), QStringLiteral("x")), QString());
    EXPECT_EQ(failing.requests().size(), 2u);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage));
}

TEST_F(HttpClientTest, StalledServerTimesOutWhileWindowsKeepRunning) {
    HttpsTestServer server;
    // The server takes the request and then stays silent, so nothing but the client's own time-out
    // of one second can end the call.
    server.enqueue(ScriptedResponse::stall());
    int ticks = 0;
    QTimer timer;
    // The call blocks its caller but lets Qt events through, which this counter proves. Code
    // around a request must therefore expect timer slots to run before WebRequest returns.
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    int status = -1;
    const QString answer =
        WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                   QStringLiteral("a=1"), kRelayHeaders, {}, 1, &status);
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(status, 0);
    EXPECT_LT(clock.elapsed(), 10000);
    // The bounds are wide on purpose: 900 ms allows for timer rounding below one second, and ten
    // seconds leaves room for a slow machine while still catching a call that hangs.
    EXPECT_GE(clock.elapsed(), 900);
    // A 100 ms timer could fire about ten times in one second, so asking for three leaves a wide
    // margin.
    EXPECT_GT(ticks, 2);  // timers ran while the answer was awaited
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage + QStringLiteral("28 ")))
        << prompts_.last().prompt.toStdString();
}

// Regression: the client had a connection time-out and a stall rule but no
// time-out for the whole request, so a server that sent one byte a second
// never stalled and held the window for as long as it liked. Every request
// now ends within its time-out, and the user is told the server did not
// answer in time. Both roads are tried: a POST and the GET of GetFromServer.
TEST_F(HttpClientTest, AServerTricklingItsAnswerIsCutOffAtTheTimeOut) {
    for (const char* method : {"POST", "GET"}) {
        SCOPED_TRACE(method);
        prompts_.clear();
        HttpsTestServer server;
        // Set as the default rather than queued, so any further connection would be trickled to as
        // well.
        server.setDefaultResponse(ScriptedResponse::trickle(200));
        QElapsedTimer clock;
        clock.start();
        const QString answer =
            WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                       QStringLiteral("a=1"), kRelayHeaders, QString::fromLatin1(method), 2);
        EXPECT_EQ(answer, QString());
        // The lower bound shows that the answer was cut off by the two-second limit and not by an
        // earlier error; the upper bound shows that arriving bytes do not extend it.
        EXPECT_GE(clock.elapsed(), 1900);
        EXPECT_LT(clock.elapsed(), 6000);
        ASSERT_EQ(prompts_.shown().size(), 1u);
        // The number of seconds in the message is the limit passed to the call, so the text
        // changes with it.
        EXPECT_EQ(prompts_.last().prompt,
                  kConnectionMessage + QStringLiteral("28 Palvelin ei vastannut 2 sekunnissa."));
    }
}

TEST_F(HttpClientTest, RequestStartedByATimerWhileAnotherWaitsRunsOnItsOwn) {
    HttpsTestServer slow;
    slow.enqueue(ScriptedResponse::stall());
    HttpsTestServer quick;
    // How often the timer fires during the wait is not fixed, so the quick server needs a default
    // answer instead of a queue of known length.
    quick.setDefaultResponse(ScriptedResponse::text(200, "nopea"));
    QStringList nestedAnswers;
    QTimer timer;
    // Fires repeatedly while the outer request waits; the nested requests
    // let no events through, so they never nest further.
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { nestedAnswers << GetFromServer(quick.baseUrl(), QStringLiteral("n")); });
    timer.start(200);
    const QString outer =
        WebRequest(slow.hostAndPort(), QStringLiteral("https"), QStringLiteral("p"),
                   QStringLiteral("a=1"), kRelayHeaders, {}, 1);
    timer.stop();
    EXPECT_EQ(outer, QString());
    ASSERT_FALSE(nestedAnswers.isEmpty());
    for (const QString& answer : nestedAnswers) EXPECT_EQ(answer, QStringLiteral("nopea"));
    // Compares two counts from the same run: every nested call reached the server once, however
    // many there were.
    EXPECT_EQ(quick.requests().size(), static_cast<size_t>(nestedAnswers.size()));
    EXPECT_EQ(slow.requests().size(), 1u);
    EXPECT_EQ(prompts_.shown().size(), 1u);  // the outer time-out only
}

TEST_F(HttpClientTest, AnswerIsDecodedByItsDeclaredCharacterSet) {
    struct Case {
        QByteArray body;
        QByteArray contentType;
        QString text;
    };
    // Bytes and the text they must give. In the third case 0x80 is € in Windows-1252 but a control
    // character in strict ISO-8859-1, so that label is read as the wider set. In ISO-8859-15 the €
    // is 0xA4, and quotes around the name are accepted. A leading byte order mark is removed. With
    // nothing declared, C3 A4 is valid UTF-8 and gives one ä, while a lone E4 is not and is read
    // as a single-byte character.
    const Case cases[] = {
        {"\xC3\xA4\xE2\x82\xAC", "text/plain; charset=utf-8", QStringLiteral("ä€")},
        {"\xEF\xBB\xBF{\"a\":1}", "application/json; charset=UTF-8", QStringLiteral("{\"a\":1}")},
        {"\xE4\x80", "text/html; charset=iso-8859-1", QStringLiteral("ä€")},
        {"\xE4\xA4", "text/html; charset=\"ISO-8859-15\"", QStringLiteral("ä€")},
        {"\xE4", "text/html", QStringLiteral("ä")},      // nothing declared, not UTF-8
        {"\xC3\xA4", "text/html", QStringLiteral("ä")},  // nothing declared, UTF-8
        {"\xC3\xA4", "", QStringLiteral("ä")},
    };
    for (const Case& c : cases) {
        HttpsTestServer server;
        server.enqueue(ScriptedResponse::text(200, c.body, c.contentType));
        EXPECT_EQ(GetFromServer(server.baseUrl(), QStringLiteral("x")), c.text)
            << c.contentType.constData();
    }
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(HttpClientTest, AnswerThatDoesNotFitItsCharacterSetIsReported) {
    HttpsTestServer server;
    // In UTF-8 the byte E9 opens a three-byte character, and nothing follows it. Because the
    // server declared UTF-8, the client does not fall back to a single-byte set as it does for
    // undeclared text.
    server.enqueue(ScriptedResponse::text(200, "caf\xE9", "text/plain; charset=utf-8"));
    int status = -1;
    EXPECT_EQ(GetFromServer(server.baseUrl(), QStringLiteral("x"), &status), QString());
    // The server answered 200, but text that cannot be decoded counts as a failure, so the caller
    // gets 0 and an empty string instead of damaged text.
    EXPECT_EQ(status, 0);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    const QString prompt = prompts_.last().prompt;
    // This message has its own opening, different from kConnectionMessage, since the connection
    // worked and the content did not.
    EXPECT_TRUE(prompt.startsWith(
        QStringLiteral("Virhetilanne, yhteysongelma (MakeWebRequest -funktio): ")));
    EXPECT_TRUE(prompt.contains(QStringLiteral(
        " Palvelimen palauttamassa tekstissä virheellinen merkistö, esim. utf-8 / iso-8859-1 - ")))
        << prompt.toStdString();
}

TEST_F(HttpClientTest, GetFromServerSendsAPlainGet) {
    HttpsTestServer server;
    server.enqueue(ScriptedResponse::text(200, "<table><tr><td>1</td></tr></table>", "text/html"));
    // The capitals check that the protocol in front of the address is recognised whatever its
    // case.
    const QString address = QStringLiteral("HTTPS://") + server.hostAndPort();
    EXPECT_EQ(GetFromServer(address, QStringLiteral("tr/v1?businessId=1234567-8")),
              QStringLiteral("<table><tr><td>1</td></tr></table>"));
    const RecordedRequest request = onlyRequest(server);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/tr/v1?businessId=1234567-8");
    EXPECT_EQ(request.header("Content-Type"), QByteArray("text/html"));
    EXPECT_EQ(request.header("User-Agent"), QByteArray("KX4700"));
    EXPECT_TRUE(request.body.isEmpty());

    // Without "https" in front the request goes as plain http.
    HttpsTestServer plain(HttpsTestServer::Certificate::PlainHttp);
    EXPECT_EQ(GetFromServer(plain.hostAndPort(), QStringLiteral("v")), QStringLiteral("ok"));
    EXPECT_EQ(onlyRequest(plain).target, "/v");
}

TEST_F(HttpClientTest, GetFromServerRewritesTheOwnServersAliases) {
    HttpsTestServer server;
    // Starts from the settings in force so that caBundlePath survives; a blank configuration would
    // lose trust in the test server.
    HttpClientConfig config = httpClientConfig();
    config.ownServerHost = QStringLiteral("127.0.0.1");
    // Names under .invalid are reserved and never resolve, so an "ok" proves that the host was
    // replaced before the look-up.
    config.ownServerAliases = {QStringLiteral("kx4700.invalid"),
                               QStringLiteral("www.kx4700.invalid")};
    setHttpClientConfig(config);
    const QString port = QString::number(server.port());
    // The alias matches despite the capitals, and the port and path around it are kept: in the
    // second call "/b" and "c" still join to "/b/c".
    EXPECT_EQ(
        GetFromServer(QStringLiteral("https://WWW.kx4700.invalid:") + port, QStringLiteral("a")),
        QStringLiteral("ok"));
    EXPECT_EQ(GetFromServer(QStringLiteral("https://kx4700.invalid:") + port + QStringLiteral("/b"),
                            QStringLiteral("c")),
              QStringLiteral("ok"));
    const std::vector<RecordedRequest> got = server.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].target, "/a");
    EXPECT_EQ(got[1].target, "/b/c");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(HttpClientTest, FailureMessagesNeverShowTheRequestsSecrets) {
    quint16 closedPort;
    {
        // The server lives just long enough to lend its port number. Once the block ends nobody
        // listens there, so the connection attempt fails.
        HttpsTestServer gone;
        closedPort = gone.port();
    }
    int status = -1;
    const QString answer =
        WebRequest(QStringLiteral("127.0.0.1:") + QString::number(closedPort),
                   QStringLiteral("https"), QStringLiteral("db.php?uid=u&pwd=Salainen1"),
                   QStringLiteral("password=Salainen2"), kRelayHeaders, {}, 0, &status);
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(status, 0);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage));
    // One secret sits in the query and another in the body. Both begin with the same word, so a
    // single search covers the two.
    EXPECT_FALSE(prompts_.last().prompt.contains(QStringLiteral("Salainen")));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreUsed) {
    // The host is a usable one, so the protocol alone causes the refusal.
    EXPECT_EQ(MakeWebRequest(QStringLiteral("127.0.0.1"), QStringLiteral("ftp"),
                             QStringLiteral("x"), QString(), QString()),
              QString());
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith(kConnectionMessage));
}

TEST_F(HttpClientTest, MethodIsPostUnlessGiven) {
    HttpsTestServer server;
    // Leaves the method out, which means POST even though the body is empty. An explicit method is
    // sent as given, and PUT carries its body like POST.
    WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("a"), QString(),
               kRelayHeaders);
    WebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("b"), QString(),
               kRelayHeaders, QStringLiteral("GET"));
    MakeWebRequest(server.hostAndPort(), QStringLiteral("https"), QStringLiteral("c"),
                   QStringLiteral("x=1"), kRelayHeaders, QStringLiteral("PUT"));
    const std::vector<RecordedRequest> got = server.requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[1].method, "GET");
    EXPECT_EQ(got[2].method, "PUT");
    EXPECT_EQ(got[2].body, "x=1");
    EXPECT_TRUE(prompts_.shown().empty());
}

}  // namespace

namespace {

// An unset relay host gave "https:///katre/…": the identity codes of a
// tax-card fetch went out to whatever "katre" resolved to. An address
// without a host is now refused before any look-up, with a message that
// says where the address is set.
TEST_F(HttpClientTest, AnAddressWithoutAHostSendsNothing) {
    // Ways for a host to be missing: empty with and without a path, a slash alone, and a port with
    // no name before it. The last two are not empty strings, so a plain test for emptiness would
    // let them through.
    const struct {
        const char* host;
        const char* path;
    } cases[] = {{"", "/katre/xmlseclibs-master/veroapi.php"}, {"", ""}, {"/", "katre/x.php"},
                 {":443", "/x"}};
    for (const auto& c : cases) {
        prompts_.clear();
        int status = -1;
        EXPECT_TRUE(WebRequest(QString::fromLatin1(c.host), QStringLiteral("https"),
                               QString::fromLatin1(c.path), QStringLiteral("hetu=010190-123M"),
                               kRelayHeaders, {}, 5, &status)
                        .isEmpty())
            << c.host << c.path;
        EXPECT_EQ(status, 0);
        ASSERT_EQ(prompts_.shown().size(), 1u) << c.host << c.path;
        // Compared in full, since the user has to learn both that nothing was sent and where the
        // address is set.
        EXPECT_EQ(prompts_.last().prompt,
                  kConnectionMessage +
                      QStringLiteral("3 Palvelimen osoitetta ei ole asetettu, eikä mitään "
                                     "lähetetty. Merkitse osoite kohtaan Asetukset › "
                                     "Verkkopalvelujen asetukset."));
    }
    EXPECT_TRUE(GetFromServer(QStringLiteral("https://"), QStringLiteral("tr/v1")).isEmpty());
}

}  // namespace
