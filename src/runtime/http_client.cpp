#include "runtime/http_client.h"

#include "core/files.h"
#include "platform/curl_list.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

#include <curl/curl.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kx::runtime {

namespace {

std::mutex g_configMutex;
HttpClientConfig g_config;

// How far requests are nested: a request started from a window event while
// another waits runs without letting events through, so nesting stops there.
thread_local int t_requestDepth = 0;

// Answers larger than this are refused instead of exhausting memory.
constexpr qsizetype kMaxAnswerBytes = qsizetype(512) * 1024 * 1024;
// How long one wait for the network lasts before pending repaints run.
constexpr int kPollMilliseconds = 50;
constexpr long kMaxRedirects = 10;

bool english() { return platform::englishTexts(); }

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ---- request headers -------------------------------------------------------

bool isTokenChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 127 || u <= 32) return false;
    return !QStringView(u"()<>@,;:\\\"/[]?={}").contains(c);
}

bool isHeaderName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!isTokenChar(c)) return false;
    return true;
}

bool isHeaderValue(const QString& value) {
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if ((u < 32 && u != u'\t') || u == 127) return false;
    }
    return true;
}

// Headers whose values frame the request; the client sets them itself, so a
// caller's line cannot make the body be read differently.
bool isFramingHeader(const QString& name) {
    return name.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Transfer-Encoding"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Expect"), Qt::CaseInsensitive) == 0;
}

struct Header {
    QString name;
    QString value;
};

// The caller's header lines as the requests take them: CR LF read as LF;
// a line that does not split at ": " into exactly two parts is left out, and
// so is a line that could not travel as one header (a control character,
// a name that is no token). A later line of the same name replaces an
// earlier one.
std::vector<Header> parseHeaders(const QString& headers) {
    std::vector<Header> result;
    if (headers.isEmpty()) {
        result.push_back({QStringLiteral("Content-Type"), QStringLiteral("text/html")});
        return result;
    }
    QString text = headers;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(u'\n')) {
        const QStringList parts = line.split(QStringLiteral(": "));
        if (parts.size() != 2) continue;
        const QString& name = parts[0];
        const QString& value = parts[1];
        if (!isHeaderName(name) || !isHeaderValue(value) || isFramingHeader(name)) continue;
        // The client always names itself.
        if (name.compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0) continue;
        bool replaced = false;
        for (Header& h : result) {
            if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
                h.value = value;
                replaced = true;
            }
        }
        if (!replaced) result.push_back({name, value});
    }
    return result;
}

QByteArray headerBytes(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return text.toUtf8();
    return text.toLatin1();
}

using Slist = platform::CurlSlist;

void append(Slist& list, const QByteArray& line) { platform::appendLine(list, line); }

// ---- addresses -------------------------------------------------------------

// Blanks, control characters and characters outside ASCII cannot stand in an
// address as they are; they go as the percent-encoded UTF-8 bytes.
QByteArray addressBytes(const QString& address) {
    QByteArray out;
    const QByteArray utf8 = address.toUtf8();
    out.reserve(utf8.size());
    for (char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (b <= 32 || b >= 127) {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

bool startsWithScheme(const QString& address, QLatin1String scheme) {
    return address.startsWith(scheme, Qt::CaseInsensitive);
}

// ---- one transfer ----------------------------------------------------------

struct Transfer {
    CURLcode code = CURLE_OK;
    long status = 0;
    QByteArray body;
    QByteArray contentType;
    QString description;  // for the message; empty when code is CURLE_OK
    bool redirectRefused = false;
};

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

size_t collectBody(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<QByteArray*>(userdata);
    const size_t bytes = size * count;
    if (body->size() + static_cast<qsizetype>(bytes) > kMaxAnswerBytes) return 0;  // aborts
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

QByteArray noProxyList() {
    // Loopback never goes through a proxy; the user's own exceptions stay.
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty()) list = qgetenv("NO_PROXY");
    if (!list.isEmpty()) list += ',';
    return list + "127.0.0.1,localhost,::1";
}

struct RequestSpec {
    QByteArray url;
    QByteArray method;  // upper case
    QByteArray body;
    std::vector<Header> headers;
    bool sendsContentType = false;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    bool secure = false;  // https
    // Where the body goes when not into memory: false stops the transfer.
    std::function<bool(const char* data, size_t bytes)> sink;
};

size_t sinkBody(char* data, size_t size, size_t count, void* userdata) {
    const auto* sink = static_cast<const std::function<bool(const char*, size_t)>*>(userdata);
    const size_t bytes = size * count;
    return (*sink)(data, bytes) ? bytes : 0;
}

bool letEventsRun() {
    QCoreApplication* app = QCoreApplication::instance();
    return t_requestDepth == 1 && app && QThread::currentThread() == app->thread();
}

// totalMilliseconds: what is left of the request's time-out; the transfer
// ends when it runs out, however steadily the server trickles its answer.
Transfer perform(const RequestSpec& spec, const HttpClientConfig& config, long totalMilliseconds) {
    Transfer result;
    std::unique_ptr<CURL, EasyDeleter> easyHolder(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multiHolder(curl_multi_init());
    if (!easyHolder || !multiHolder) {
        result.code = CURLE_FAILED_INIT;
        result.description = QString::fromUtf8(curl_easy_strerror(result.code));
        return result;
    }
    CURL* easy = easyHolder.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Slist headerList;
    for (const Header& h : spec.headers) {
        // "Name;" is how the transport sends a header with an empty value.
        append(headerList, h.value.isEmpty() ? headerBytes(h.name) + ';'
                                             : headerBytes(h.name) + ": " + headerBytes(h.value));
    }
    // The body goes at once; the transport would otherwise wait for the
    // server's leave before sending a large body, and send it again after a
    // refusal.
    append(headerList, "Expect:");
    // The caller's header lines say the whole type, or none.
    if (!spec.sendsContentType) append(headerList, "Content-Type:");

    const QByteArray noProxy = noProxyList();
    const QByteArray caFile = QFile::encodeName(config.caBundlePath);
    const long timeout = spec.timeoutSeconds;

    curl_easy_setopt(easy, CURLOPT_URL, spec.url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never from https down to plain http, where the body and the answer
    // could be read on the way.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, spec.secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A POST redirected by 301, 302 or 303 continues as a GET without the
    // body, so the body reaches only the address it was meant for.
    curl_easy_setopt(easy, CURLOPT_POSTREDIR, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    // The whole request, from name resolution to the last byte of the
    // answer, ends within its time-out: a server that sends a byte now and
    // then would otherwise hold the window for ever.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(totalMilliseconds, 1L));
    // A transfer that stalls for the whole time-out ends as well.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "KX4700");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.constData());
    // Each request has its own connection, so nothing of an earlier
    // connection is ever sent again by the transport.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    if (spec.sink) {
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &sinkBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &spec.sink);
    } else {
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collectBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result.body);
    }

    const bool hasBody = !spec.body.isEmpty();
    if (spec.method == "GET" && !hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (spec.method == "HEAD" && !hasBody) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(spec.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.constData());
        if (spec.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.constData());
    }

    CURLM* multi = multiHolder.get();
    curl_multi_add_handle(multi, easy);
    const bool pumping = letEventsRun();
    int running = 1;
    CURLMcode multiCode = CURLM_OK;
    while (running > 0) {
        multiCode = curl_multi_perform(multi, &running);
        if (multiCode != CURLM_OK || running == 0) break;
        multiCode = curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        if (multiCode != CURLM_OK) break;
        // Repaints and timers run while the answer is awaited; user input
        // waits, so no second command starts meanwhile.
        if (pumping) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    result.code = CURLE_OK;
    if (multiCode != CURLM_OK) {
        result.code = CURLE_FAILED_INIT;
        result.description = QString::fromUtf8(curl_multi_strerror(multiCode));
    } else {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result.code = message->data.result;
        if (result.code != CURLE_OK) {
            result.description =
                QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result.code));
            while (result.description.endsWith(u'\n')) result.description.chop(1);
        }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (result.code == CURLE_WRITE_ERROR && !spec.sink &&
        result.body.size() >= kMaxAnswerBytes - 65536) {
        result.description = english() ? QStringLiteral("The answer is too large.")
                                       : QStringLiteral("Vastaus on liian suuri.");
    }
    // The only redirects refused are those out of https: the transport
    // stops at the redirect answer itself.
    if (result.code == CURLE_UNSUPPORTED_PROTOCOL && spec.secure && result.status >= 300 &&
        result.status < 400) {
        result.redirectRefused = true;
        result.description = english()
                                 ? QStringLiteral(
                                       "The server redirected the secure request to an address "
                                       "that is not https; the redirect was refused.")
                                 : QStringLiteral(
                                       "Palvelin ohjasi suojatun pyynnön osoitteeseen, joka ei "
                                       "ole https-osoite; ohjausta ei seurattu.");
    }
    if (result.code == CURLE_OPERATION_TIMEDOUT) {
        result.description =
            english() ? QStringLiteral("The server did not answer within %1 seconds.").arg(timeout)
                      : QStringLiteral("Palvelin ei vastannut %1 sekunnissa.").arg(timeout);
    }
    if (result.code == CURLE_OK) {
        const char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        if (type) result.contentType = type;
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

// ---- the answer's text -----------------------------------------------------

QByteArray declaredCharset(const QByteArray& contentType) {
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (!part.toLower().startsWith("charset=")) continue;
        QByteArray value = part.mid(8).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // Stateless, so bytes cut off at the end count as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// nullopt when the bytes are not valid in the character set; an unknown
// character set gives unknown = true.
std::optional<QString> viaIconv(const QByteArray& bytes, const QByteArray& charset, bool& unknown) {
    iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        unknown = true;
        return std::nullopt;
    }
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const bool flushed = done != static_cast<size_t>(-1) &&
                         iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!flushed || inLeft != 0) return std::nullopt;
    out.truncate(outPtr - out.data());
    return QString::fromUtf8(out);
}

// The answer's text, or nullopt when its bytes do not fit the character set
// it declares.
std::optional<QString> answerText(const QByteArray& body, const QByteArray& contentType) {
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray charset = declaredCharset(contentType);
    const QByteArray bytes =
        (charset.isEmpty() || charset == "utf-8" || charset == "utf8") && body.startsWith(bom)
            ? body.mid(3)
            : body;
    if (charset.isEmpty()) {
        if (std::optional<QString> text = strictUtf8(bytes)) return text;
        return core::decodeWindows1252(bytes);
    }
    if (charset == "utf-8" || charset == "utf8") return strictUtf8(bytes);
    // Servers that say Latin-1 or ASCII mean Windows-1252, as browsers read it.
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" ||
        charset == "ascii" || charset == "windows-1252" || charset == "cp1252")
        return core::decodeWindows1252(bytes);
    bool unknown = false;
    std::optional<QString> text = viaIconv(bytes, charset, unknown);
    if (unknown) {
        if (std::optional<QString> utf8 = strictUtf8(bytes)) return utf8;
        return core::decodeWindows1252(bytes);
    }
    return text;
}

// ---- messages --------------------------------------------------------------

// Nothing of the address after the host and nothing of the body is shown, so
// a password in a query or a form never reaches a message.
QString scrubbed(QString description, const RequestSpec& spec) {
    const QString url = QString::fromUtf8(spec.url);
    const qsizetype schemeEnd = url.indexOf(QStringLiteral("://"));
    const qsizetype pathStart = url.indexOf(u'/', schemeEnd < 0 ? 0 : schemeEnd + 3);
    if (pathStart >= 0) {
        const QString tail = url.mid(pathStart + 1);
        if (tail.size() > 1) description.replace(tail, QStringLiteral("..."));
    }
    const QString body = QString::fromUtf8(spec.body);
    if (body.size() >= 4) description.replace(body, QStringLiteral("..."));
    return description;
}

thread_local QString lastFailure;

void showConnectionError(int number, const QString& description) {
    lastFailure = description;
    platform::ui::MsgBox(QStringLiteral("Virhetilanne, internet yhteys: ") +
                             QString::number(number) + u' ' + description,
                         platform::ui::style::OkOnly);
}

void showDecodeError(const QByteArray& contentType) {
    QByteArray charset = declaredCharset(contentType);
    if (charset.isEmpty()) charset = "utf-8";
    const QString description =
        english() ? QStringLiteral("The answer is not valid text in its character set ") +
                        QString::fromLatin1(charset) + u'.'
                  : QStringLiteral("Vastaus ei ole kelvollista tekstiä merkistössä ") +
                        QString::fromLatin1(charset) + u'.';
    platform::ui::MsgBox(QStringLiteral("Virhetilanne, yhteysongelma (MakeWebRequest -funktio): ") +
                             QString::number(CURLE_CONV_FAILED) + u' ' +
                             QStringLiteral("Palvelimen palauttamassa tekstissä virheellinen "
                                            "merkistö, esim. utf-8 / iso-8859-1") +
                             QStringLiteral(" - ") + description,
                         platform::ui::style::OkOnly);
}

// The server's answer could not be read: nothing came, or what came was no
// HTTP answer (the transport reports the latter as an unsupported protocol
// with no status, the scheme itself having been checked before).
bool answerUnreadable(const Transfer& transfer) {
    return transfer.code == CURLE_WEIRD_SERVER_REPLY || transfer.code == CURLE_GOT_NOTHING ||
           (transfer.code == CURLE_UNSUPPORTED_PROTOCOL && transfer.status == 0 &&
            !transfer.redirectRefused);
}

struct DepthGuard {
    DepthGuard() { ++t_requestDepth; }
    ~DepthGuard() { --t_requestDepth; }
};

bool isMethodToken(const QString& method) {
    for (QChar c : method)
        if (!isTokenChar(c)) return false;
    return !method.isEmpty();
}

}  // namespace

void setHttpClientConfig(const HttpClientConfig& config) {
    const std::lock_guard lock(g_configMutex);
    g_config = config;
}

HttpClientConfig httpClientConfig() {
    const std::lock_guard lock(g_configMutex);
    return g_config;
}

QString webRequestAddress(const QString& host, const QString& protocol, const QString& path) {
    const QString start = protocol.toLower() + QStringLiteral("://");
    if (path.isEmpty()) return start + host;
    // One slash where host and path meet, whichever of them brings it; then
    // one pass over the joined text, so "///" inside the path becomes "//".
    const QString left = host.endsWith(u'/') ? host.chopped(1) : host;
    const QString right = path.startsWith(u'/') ? path.mid(1) : path;
    QString joined = left + u'/' + right;
    joined.replace(QStringLiteral("//"), QStringLiteral("/"));
    return start + joined;
}

QString MakeWebRequest(const QString& host, const QString& protocol, const QString& path,
                       const QString& body, const QString& headers, const QString& method,
                       int timeoutSeconds, int* httpStatus) {
    if (httpStatus) *httpStatus = 0;
    const DepthGuard depth;
    try {
        initialiseCurl();
        RequestSpec spec;
        const QString address = webRequestAddress(host, protocol, path);
        spec.url = addressBytes(address);
        spec.secure = startsWithScheme(address, QLatin1String("https:"));
        if (!spec.secure && !startsWithScheme(address, QLatin1String("http:"))) {
            showConnectionError(CURLE_UNSUPPORTED_PROTOCOL,
                                english()
                                    ? QStringLiteral("Only http and https addresses are used.")
                                    : QStringLiteral("Vain http- ja https-osoitteet käyvät."));
            return {};
        }
        // An address without a host ("https:///katre/...") is a setting
        // nobody made: it is refused before anything is looked up or sent.
        const qsizetype hostStart = address.indexOf(QLatin1String("://")) + 3;
        qsizetype hostEnd = hostStart;
        while (hostEnd < address.size() && !QStringView(u"/?#:").contains(address[hostEnd]))
            ++hostEnd;
        if (hostEnd == hostStart) {
            showConnectionError(
                CURLE_URL_MALFORMAT,
                english() ? QStringLiteral("The server's address is not set, and nothing was "
                                           "sent. Enter it in Settings › Web service settings.")
                          : QStringLiteral("Palvelimen osoitetta ei ole asetettu, eikä mitään "
                                           "lähetetty. Merkitse osoite kohtaan Asetukset › "
                                           "Verkkopalvelujen asetukset."));
            return {};
        }
        const QString verb = method.isEmpty() ? QStringLiteral("POST") : method;
        if (!isMethodToken(verb)) {
            showConnectionError(CURLE_BAD_FUNCTION_ARGUMENT,
                                english() ? QStringLiteral("Invalid request method.")
                                          : QStringLiteral("Virheellinen pyyntötapa."));
            return {};
        }
        const bool known = verb.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0 ||
                           verb.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0 ||
                           verb.compare(QLatin1String("HEAD"), Qt::CaseInsensitive) == 0;
        spec.method = known ? verb.toUpper().toLatin1() : verb.toLatin1();
        spec.body = body.toUtf8();
        spec.headers = parseHeaders(headers);
        for (const Header& h : spec.headers)
            if (h.name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
                spec.sendsContentType = true;
        spec.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
        const HttpClientConfig config = httpClientConfig();
        const long budget = long(spec.timeoutSeconds) * 1000;
        QElapsedTimer clock;
        clock.start();

        lastFailure.clear();
        Transfer transfer = perform(spec, config, budget);
        // An answer that could not be read is asked for once more, but only
        // by a request that changes nothing at the server: a POST may already
        // have been acted on (a filing sent, an invoice posted), so it is
        // never sent twice. The second try has what is left of the time-out.
        const long left = budget - long(clock.elapsed());
        if (answerUnreadable(transfer) && (spec.method == "GET" || spec.method == "HEAD") &&
            left > 0)
            transfer = perform(spec, config, left);
        if (transfer.code != CURLE_OK) {
            showConnectionError(static_cast<int>(transfer.code),
                                scrubbed(transfer.description, spec));
            return {};
        }
        std::optional<QString> text = answerText(transfer.body, transfer.contentType);
        if (!text) {
            showDecodeError(transfer.contentType);
            return {};
        }
        if (httpStatus) *httpStatus = static_cast<int>(transfer.status);
        return *text;
    } catch (const std::exception& e) {
        showConnectionError(CURLE_FAILED_INIT, QString::fromLocal8Bit(e.what()));
        return {};
    }
}

QString WebRequest(const QString& host, const QString& protocol, const QString& path,
                   const QString& body, const QString& headers, const QString& method,
                   int timeoutSeconds, int* httpStatus) {
    return MakeWebRequest(host, protocol, path, body, headers,
                          method.isEmpty() ? QStringLiteral("POST") : method, timeoutSeconds,
                          httpStatus);
}

namespace {

// Rewrites the host part of the address when it is one of the own server's
// alias names (letter case ignored); everything else stays as written.
QString withCanonicalHost(const QString& address, const HttpClientConfig& config) {
    if (config.ownServerHost.isEmpty() || config.ownServerAliases.isEmpty()) return address;
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    const qsizetype hostStart = scheme < 0 ? 0 : scheme + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < address.size() && !QStringView(u"/?#:").contains(address[hostEnd])) ++hostEnd;
    const QString hostName = address.mid(hostStart, hostEnd - hostStart);
    for (const QString& alias : config.ownServerAliases) {
        if (!alias.isEmpty() && hostName.compare(alias, Qt::CaseInsensitive) == 0)
            return address.left(hostStart) + config.ownServerHost + address.mid(hostEnd);
    }
    return address;
}

}  // namespace

QString lastConnectionFailure() { return lastFailure; }

QString GetFromServer(const QString& address, const QString& path, int* httpStatus) {
    QString host = withCanonicalHost(address, httpClientConfig());
    const QString protocol = host.startsWith(QLatin1String("https"), Qt::CaseInsensitive)
                                 ? QStringLiteral("HTTPS")
                                 : QStringLiteral("HTTP");
    for (const char* form : {"https://", "HTTPS://", "http://", "HTTP://"})
        host.remove(QLatin1String(form));
    return MakeWebRequest(host + u'/' + path, protocol, QString(), QString(), QString(),
                          QStringLiteral("GET"), 0, httpStatus);
}

DownloadResult DownloadToFile(const QString& url, const QString& targetPath,
                              const std::function<void()>& onRead, int stallSeconds,
                              int totalSeconds) {
    DownloadResult result;
    const DepthGuard depth;
    try {
        initialiseCurl();
        RequestSpec spec;
        spec.url = addressBytes(url);
        spec.secure = startsWithScheme(url, QLatin1String("https:"));
        if (!spec.secure && !startsWithScheme(url, QLatin1String("http:"))) {
            result.failure = QStringLiteral("Only http and https addresses are used.");
            return result;
        }
        spec.method = "GET";
        spec.headers = parseHeaders(QString());
        spec.sendsContentType = true;
        spec.timeoutSeconds = stallSeconds > 0 ? stallSeconds : kDefaultTimeoutSeconds;

        QSaveFile file(targetPath);
        if (!file.open(QIODevice::WriteOnly)) {
            result.failure = file.errorString();
            return result;
        }
        qint64 pending = 0;  // bytes of the read under way
        bool writeFailed = false;
        spec.sink = [&](const char* data, size_t bytes) {
            if (file.write(data, qint64(bytes)) != qint64(bytes)) {
                writeFailed = true;
                return false;
            }
            result.bytes += qint64(bytes);
            pending += qint64(bytes);
            while (pending >= kDownloadReadBytes) {
                pending -= kDownloadReadBytes;
                if (onRead) onRead();
            }
            return true;
        };
        const long total = long(totalSeconds > 0 ? totalSeconds : kDefaultTimeoutSeconds) * 1000;
        const Transfer transfer = perform(spec, httpClientConfig(), total);
        if (pending > 0 && onRead) onRead();
        result.httpStatus = static_cast<int>(transfer.status);
        if (transfer.code != CURLE_OK) {
            result.failure =
                writeFailed ? file.errorString() : scrubbed(transfer.description, spec);
        } else if (transfer.status != 200) {
            result.failure = QStringLiteral("HTTP %1").arg(transfer.status);
        } else if (result.bytes == 0) {
            result.failure = QStringLiteral("empty answer");
        }
        if (!result.failure.isEmpty()) {
            file.cancelWriting();
            return result;
        }
        if (!file.commit()) {
            result.failure = file.errorString();
            return result;
        }
        result.ok = true;
        return result;
    } catch (const std::exception& e) {
        result.failure = QString::fromLocal8Bit(e.what());
        return result;
    }
}

}  // namespace kx::runtime
