#include "common/https_test_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace kx::test {

// ---- certificates ----------------------------------------------------------

struct TestCertificates::Pair {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    ~Pair() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

namespace {

[[noreturn]] void fail(const char* what) {
    char detail[256] = {};
    ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
    throw std::runtime_error(std::string("test certificates: ") + what + ": " + detail);
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) fail("extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for commonName; signed by issuer, or by itself when issuer is
// null. altNames empty means an authority.
std::unique_ptr<TestCertificates::Pair> makeCertificate(const char* commonName,
                                                        const char* altNames,
                                                        const TestCertificates::Pair* issuer,
                                                        long serial) {
    auto pair = std::make_unique<TestCertificates::Pair>();
    pair->key = EVP_EC_gen("P-256");
    if (!pair->key) fail("key");
    pair->cert = X509_new();
    X509* cert = pair->cert;
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    X509_set_pubkey(cert, pair->key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("KX4700 tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* issuerCert = issuer ? issuer->cert : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    const bool authority = altNames == nullptr;
    addExtension(cert, issuerCert, NID_basic_constraints,
                 authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(cert, issuerCert, NID_key_usage,
                 authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    addExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    addExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (!authority) {
        addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
        addExtension(cert, issuerCert, NID_subject_alt_name, altNames);
    }
    if (X509_sign(cert, issuer ? issuer->key : pair->key, EVP_sha256()) == 0) fail("sign");
    return pair;
}

QByteArray pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

}  // namespace

TestCertificates::TestCertificates() {
    authority_ = makeCertificate("KX4700 test authority", nullptr, nullptr, 1);
    trusted_ = makeCertificate("127.0.0.1", "IP:127.0.0.1,DNS:localhost", authority_.get(), 2);
    wrongHost_ = makeCertificate("other.invalid", "DNS:other.invalid", authority_.get(), 3);
    selfSigned_ = makeCertificate("127.0.0.1", "IP:127.0.0.1,DNS:localhost", nullptr, 4);
    caPem_ = pemOf(authority_->cert);
    static QTemporaryDir folder;  // lives as long as the process
    caFile_ = QDir(folder.path()).filePath(QStringLiteral("test-ca.pem"));
    QFile file(caFile_);
    if (!file.open(QIODevice::WriteOnly) || file.write(caPem_) != caPem_.size())
        throw std::runtime_error("test certificates: cannot write the CA file");
}

TestCertificates::~TestCertificates() = default;

const TestCertificates& TestCertificates::instance() {
    static const TestCertificates certificates;
    return certificates;
}

// ---- responses -------------------------------------------------------------

ScriptedResponse ScriptedResponse::text(int status, const QByteArray& body,
                                        const QByteArray& contentType) {
    ScriptedResponse r;
    r.status = status;
    r.body = body;
    if (!contentType.isEmpty()) r.headers.emplace_back("Content-Type", contentType);
    return r;
}

ScriptedResponse ScriptedResponse::redirect(int status, const QByteArray& location) {
    ScriptedResponse r = text(status, "moved");
    r.headers.emplace_back("Location", location);
    return r;
}

ScriptedResponse ScriptedResponse::rawBytes(const QByteArray& bytes) {
    ScriptedResponse r;
    r.kind = Kind::Raw;
    r.raw = bytes;
    return r;
}

ScriptedResponse ScriptedResponse::closeWithoutAnswer() {
    ScriptedResponse r;
    r.kind = Kind::CloseWithoutAnswer;
    return r;
}

ScriptedResponse ScriptedResponse::stall() {
    ScriptedResponse r;
    r.kind = Kind::Stall;
    return r;
}

ScriptedResponse ScriptedResponse::trickle(int intervalMilliseconds) {
    ScriptedResponse r;
    r.kind = Kind::Trickle;
    r.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
    r.intervalMilliseconds = intervalMilliseconds;
    return r;
}

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

int RecordedRequest::headerCount(const QByteArray& name) const {
    int count = 0;
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) ++count;
    return count;
}

// ---- the server ------------------------------------------------------------

namespace {

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// One accepted connection, with or without TLS.
class Connection {
  public:
    Connection(int fd, SSL_CTX* ctx) : fd_(fd) {
        if (ctx) {
            ssl_ = SSL_new(ctx);
            SSL_set_fd(ssl_, fd_);
        }
    }
    ~Connection() {
        if (ssl_) {
            if (handshakeDone_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    bool handshake() {
        if (!ssl_) return true;
        handshakeDone_ = SSL_accept(ssl_) == 1;
        return handshakeDone_;
    }
    // Some bytes, or an empty array when the client closed or a read failed.
    QByteArray read() {
        char buffer[16384];
        const int n = ssl_ ? SSL_read(ssl_, buffer, sizeof buffer)
                           : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    bool write(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const int chunk = static_cast<int>(std::min<qsizetype>(bytes.size() - done, 1 << 20));
            const int n =
                ssl_ ? SSL_write(ssl_, bytes.constData() + done, chunk)
                     : static_cast<int>(::send(fd_, bytes.constData() + done, chunk, MSG_NOSIGNAL));
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }
    int fd() const { return fd_; }
    bool pending() const { return ssl_ && SSL_pending(ssl_) > 0; }

  private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool handshakeDone_ = false;
};

}  // namespace

struct HttpsTestServer::State {
    Certificate certificate;
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    quint16 port = 0;
    SSL_CTX* ctx = nullptr;
    std::atomic<bool> stopping{false};
    std::thread thread;

    mutable std::mutex mutex;
    std::deque<ScriptedResponse> queue;
    ScriptedResponse defaultResponse = ScriptedResponse::text(200, "ok");
    Handler handler;
    std::vector<RecordedRequest> requests;
    int connections = 0;
    int handshakeFailures = 0;

    void run();
    void serve(int fd);
    bool readRequest(Connection& c, RecordedRequest& request);
    void stall(Connection& c);
    void trickle(Connection& c, int intervalMilliseconds);
    ScriptedResponse responseFor(const RecordedRequest& request);
};

HttpsTestServer::HttpsTestServer(Certificate certificate) : state_(std::make_unique<State>()) {
    // A client that hangs up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    State& s = *state_;
    s.certificate = certificate;
    if (certificate != Certificate::PlainHttp) {
        const TestCertificates& certs = TestCertificates::instance();
        const TestCertificates::Pair& pair = certificate == Certificate::Trusted ? certs.trusted()
                                             : certificate == Certificate::WrongHost
                                                 ? certs.wrongHost()
                                                 : certs.selfSigned();
        s.ctx = SSL_CTX_new(TLS_server_method());
        if (!s.ctx || SSL_CTX_set_min_proto_version(s.ctx, TLS1_2_VERSION) != 1 ||
            SSL_CTX_use_certificate(s.ctx, pair.cert) != 1 ||
            SSL_CTX_use_PrivateKey(s.ctx, pair.key) != 1)
            fail("server context");
    }
    s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (s.listenFd < 0 ||
        ::bind(s.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.listenFd, 16) != 0 ||
        ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(s.wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    s.port = ntohs(address.sin_port);
    s.thread = std::thread([&s] { s.run(); });
}

HttpsTestServer::~HttpsTestServer() {
    State& s = *state_;
    s.stopping = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s.wakePipe[1], &byte, 1);
    if (s.thread.joinable()) s.thread.join();
    ::close(s.listenFd);
    ::close(s.wakePipe[0]);
    ::close(s.wakePipe[1]);
    SSL_CTX_free(s.ctx);
}

quint16 HttpsTestServer::port() const { return state_->port; }

QString HttpsTestServer::hostAndPort() const {
    return QStringLiteral("127.0.0.1:") + QString::number(state_->port);
}

QString HttpsTestServer::baseUrl() const {
    return (state_->certificate == Certificate::PlainHttp ? QStringLiteral("http://")
                                                          : QStringLiteral("https://")) +
           hostAndPort();
}

void HttpsTestServer::enqueue(ScriptedResponse response) {
    const std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(response));
}

void HttpsTestServer::setDefaultResponse(ScriptedResponse response) {
    const std::lock_guard lock(state_->mutex);
    state_->defaultResponse = std::move(response);
}

void HttpsTestServer::setHandler(Handler handler) {
    const std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

std::vector<RecordedRequest> HttpsTestServer::requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int HttpsTestServer::connectionCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->connections;
}

int HttpsTestServer::handshakeFailures() const {
    const std::lock_guard lock(state_->mutex);
    return state_->handshakeFailures;
}

void HttpsTestServer::State::run() {
    while (!stopping) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        if (fds[1].revents != 0) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        serve(fd);
    }
}

ScriptedResponse HttpsTestServer::State::responseFor(const RecordedRequest& request) {
    Handler current;
    {
        const std::lock_guard lock(mutex);
        if (!queue.empty()) {
            ScriptedResponse r = std::move(queue.front());
            queue.pop_front();
            return r;
        }
        if (!handler) return defaultResponse;
        current = handler;
    }
    return current(request);
}

void HttpsTestServer::State::serve(int fd) {
    // A client that stops half-way must not hold the server for long.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    Connection c(fd, ctx);
    {
        const std::lock_guard lock(mutex);
        ++connections;
    }
    if (!c.handshake()) {
        const std::lock_guard lock(mutex);
        ++handshakeFailures;
        return;
    }
    RecordedRequest request;
    if (!readRequest(c, request)) return;
    {
        const std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    const ScriptedResponse response = responseFor(request);
    switch (response.kind) {
        case ScriptedResponse::Kind::CloseWithoutAnswer:
            return;
        case ScriptedResponse::Kind::Stall:
            stall(c);
            return;
        case ScriptedResponse::Kind::Raw:
            c.write(response.raw);
            return;
        case ScriptedResponse::Kind::Trickle:
            c.write(response.raw);
            trickle(c, response.intervalMilliseconds);
            return;
        case ScriptedResponse::Kind::Answer:
            break;
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
        (response.reason.isEmpty() ? QByteArray(reasonPhrase(response.status)) : response.reason) +
        "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) hasLength = true;
    }
    if (!hasLength) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD") out += response.body;
    c.write(out);
}

void HttpsTestServer::State::stall(Connection& c) {
    while (!stopping) {
        pollfd fds[2] = {{c.fd(), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 100) <= 0) continue;
        if (fds[1].revents != 0) return;
        if (c.read().isEmpty()) return;  // the client gave up
    }
}

void HttpsTestServer::State::trickle(Connection& c, int intervalMilliseconds) {
    while (!stopping) {
        pollfd fds[2] = {{c.fd(), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, intervalMilliseconds);
        if (ready < 0) continue;
        if (ready > 0) {
            if (fds[1].revents != 0) return;
            if (c.read().isEmpty()) return;  // the client gave up
            continue;
        }
        if (!c.write("x")) return;
    }
}

bool HttpsTestServer::State::readRequest(Connection& c, RecordedRequest& request) {
    QByteArray& raw = request.raw;
    qsizetype headerEnd = -1;
    while ((headerEnd = raw.indexOf("\r\n\r\n")) < 0) {
        if (raw.size() > (1 << 20)) return false;
        const QByteArray more = c.read();
        if (more.isEmpty()) return false;
        raw += more;
    }
    const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) return false;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        request.headers.emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
    }
    if (request.header("Expect")
            .value_or(QByteArray())
            .compare("100-continue", Qt::CaseInsensitive) == 0)
        c.write("HTTP/1.1 100 Continue\r\n\r\n");

    qsizetype pos = headerEnd + 4;
    auto need = [&](qsizetype end) {
        while (raw.size() < end) {
            const QByteArray more = c.read();
            if (more.isEmpty()) return false;
            raw += more;
        }
        return true;
    };
    if (request.header("Transfer-Encoding").value_or(QByteArray()).toLower().contains("chunked")) {
        for (;;) {
            qsizetype lineEnd;
            while ((lineEnd = raw.indexOf("\r\n", pos)) < 0)
                if (!need(raw.size() + 1)) return false;
            bool ok = false;
            const qsizetype size =
                raw.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok) return false;
            pos = lineEnd + 2;
            if (size == 0) {
                // Trailer lines up to an empty one.
                for (;;) {
                    while ((lineEnd = raw.indexOf("\r\n", pos)) < 0)
                        if (!need(raw.size() + 1)) return false;
                    const bool empty = lineEnd == pos;
                    pos = lineEnd + 2;
                    if (empty) return true;
                }
            }
            if (!need(pos + size + 2)) return false;
            request.body += raw.mid(pos, size);
            pos += size + 2;
        }
    }
    bool ok = false;
    const qsizetype length = request.header("Content-Length").value_or("0").toLongLong(&ok);
    if (!ok || length < 0) return false;
    if (!need(pos + length)) return false;
    request.body = raw.mid(pos, length);
    return true;
}

}  // namespace kx::test
