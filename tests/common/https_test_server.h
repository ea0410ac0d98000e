#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kx::test {

// Certificates made when first asked for in a test process: a test
// certificate authority, a server certificate for 127.0.0.1 and localhost
// signed by it, one signed by it for another host name, and a self-signed one
// that nothing trusts. Nothing is read from or written to the system's stores.
class TestCertificates {
  public:
    static const TestCertificates& instance();
    // The authority's certificate as a PEM file, for the client's CA setting.
    QString caFile() const { return caFile_; }
    QByteArray caPem() const { return caPem_; }

    struct Pair;  // certificate and key, OpenSSL objects
    const Pair& trusted() const { return *trusted_; }
    const Pair& wrongHost() const { return *wrongHost_; }
    const Pair& selfSigned() const { return *selfSigned_; }

    ~TestCertificates();

  private:
    TestCertificates();
    std::unique_ptr<Pair> authority_, trusted_, wrongHost_, selfSigned_;
    QByteArray caPem_;
    QString caFile_;
};

// One answer of the test server.
struct ScriptedResponse {
    enum class Kind {
        Answer,              // status line, headers, Content-Length, body
        Raw,                 // the bytes of raw as they are, then close
        CloseWithoutAnswer,  // close the connection at once
        Stall,               // keep the connection open and say nothing
        Trickle,             // the bytes of raw one at a time, interval apart
    };
    Kind kind = Kind::Answer;
    int status = 200;
    QByteArray reason;  // empty: a standard phrase
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray raw;
    int intervalMilliseconds = 0;  // Trickle: the pause before each byte

    static ScriptedResponse text(int status, const QByteArray& body,
                                 const QByteArray& contentType = "text/plain; charset=utf-8");
    static ScriptedResponse redirect(int status, const QByteArray& location);
    static ScriptedResponse rawBytes(const QByteArray& bytes);
    static ScriptedResponse closeWithoutAnswer();
    static ScriptedResponse stall();
    // An answer that never ends: the status line and headers of a long body,
    // then one byte of it every interval, until the client hangs up.
    static ScriptedResponse trickle(int intervalMilliseconds);
};

// A request as the server received it.
struct RecordedRequest {
    QByteArray raw;  // every byte received: request line, header lines, body
    QByteArray method;
    QByteArray target;  // path and query as sent
    QByteArray version;
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // in order, values trimmed
    QByteArray body;  // after de-chunking when sent in chunks

    // The first header of that name (letter case ignored).
    std::optional<QByteArray> header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
};

// A small HTTP(S) server on 127.0.0.1 with an ephemeral port, running in its
// own thread, one connection at a time and one request per connection. It
// records every request and answers from a queue of scripted responses, from
// a handler, or with the default response (200 "ok").
class HttpsTestServer {
  public:
    enum class Certificate { Trusted, WrongHost, SelfSigned, PlainHttp };
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    explicit HttpsTestServer(Certificate certificate = Certificate::Trusted);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    quint16 port() const;
    QString hostAndPort() const;  // "127.0.0.1:port"
    QString baseUrl() const;      // "https://127.0.0.1:port" ("http://" for PlainHttp)

    // Answers in order, one per request; then the handler, then the default.
    void enqueue(ScriptedResponse response);
    void setDefaultResponse(ScriptedResponse response);
    // Called on the server's thread for requests the queue does not answer.
    void setHandler(Handler handler);

    std::vector<RecordedRequest> requests() const;
    int connectionCount() const;    // TCP connections accepted
    int handshakeFailures() const;  // TLS handshakes the client broke off

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kx::test
