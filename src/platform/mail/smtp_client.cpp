#include "platform/mail/smtp_client.h"

#include "platform/curl_list.h"
#include "platform/error.h"
#include "platform/windows1252.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kx::platform::mail {

namespace {

QString& processCaBundle() {
    static QString path;
    return path;
}

int& processImplicitTlsPort() {
    static int port = kImplicitTlsPort;
    return port;
}

void initialiseTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool plainPrintable(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// The address inside angle brackets when there are any, trimmed.
QString bareAddress(const QString& address) {
    const qsizetype open = address.indexOf(u'<');
    const qsizetype close = address.lastIndexOf(u'>');
    if (open >= 0 && close > open) return address.mid(open + 1, close - open - 1).trimmed();
    return address.trimmed();
}

// A text with every line ended by CR LF, as the wire wants it.
QString crlfLines(QString s) {
    s.replace("\r\n"_L1, "\n"_L1);
    s.replace(u'\r', u'\n');
    s.replace("\n"_L1, "\r\n"_L1);
    return s;
}

using Slist = platform::CurlSlist;

void append(Slist& list, const QByteArray& line) { platform::appendLine(list, line); }

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

}  // namespace

QByteArray encodedWord(const QString& value) {
    if (plainPrintable(value)) return value.toLatin1();
    // Encoded words stay within 75 characters; longer texts are cut into
    // several, folded onto continuation lines, and never inside a character.
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!result.isEmpty()) result += "\r\n ";
        result += "=?utf-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        QString one(value[i]);
        if (value[i].isHighSurrogate() && i + 1 < value.size()) one += value[++i];
        const QByteArray bytes = one.toUtf8();
        if (chunk.size() + bytes.size() > 42) flush();
        chunk += bytes;
    }
    flush();
    return result;
}

QByteArray mailboxHeader(const QString& displayName, const QString& address) {
    const QByteArray addr = bareAddress(address).toUtf8();
    const QString name = displayName.trimmed();
    if (name.isEmpty()) return addr;
    QByteArray shown;
    if (!plainPrintable(name)) {
        shown = encodedWord(name);
    } else {
        static const QString specials = u"()<>[]:;@\\,.\""_s;
        bool needsQuotes = false;
        for (const QChar c : name)
            if (specials.contains(c)) needsQuotes = true;
        if (needsQuotes) {
            QString quoted = name;
            quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
            shown = '"' + quoted.toLatin1() + '"';
        } else {
            shown = name.toLatin1();
        }
    }
    return shown + " <" + addr + '>';
}

SmtpClient::SmtpClient() : charset_(defaultCharset()), caBundle_(processCaBundle()) {}

QString SmtpClient::defaultCharset() { return u"utf-8"_s; }

void SmtpClient::setDefaultCaBundle(const QString& path) { processCaBundle() = path; }

void SmtpClient::setImplicitTlsPort(int port) {
    processImplicitTlsPort() = port > 0 ? port : kImplicitTlsPort;
}

int SmtpClient::implicitTlsPort() { return processImplicitTlsPort(); }

void SmtpClient::setFrom(const QString& displayName, const QString& address) {
    fromName_ = displayName;
    fromAddress_ = address;
}

int SmtpClient::addAttachment(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly)) {
        lastError_ = editionText("Liitetiedostoa ei voi lukea", "The attachment cannot be read");
        return ErrAttachment;
    }
    attachments_.append(path);
    lastError_.clear();
    return 0;
}

void SmtpClient::addRecipient(const QString& displayName, const QString& address,
                              RecipientKind kind) {
    for (const QString& piece : address.split(u',', Qt::SkipEmptyParts)) {
        const QString one = piece.trimmed();
        if (!one.isEmpty()) recipients_.push_back({displayName, one, kind});
    }
}

QStringList SmtpClient::envelopeRecipients() const {
    QStringList out;
    for (const RecipientKind kind :
         {RecipientKind::To, RecipientKind::Copy, RecipientKind::BlindCopy})
        for (const Recipient& r : recipients_)
            if (r.kind == kind) out.append(bareAddress(r.address));
    return out;
}

int SmtpClient::send() {
    lastError_.clear();
    QString host = server_.trimmed();
    for (const QString& scheme : {u"smtps://"_s, u"smtp://"_s})
        if (host.startsWith(scheme, Qt::CaseInsensitive)) host = host.mid(scheme.size());
    if (host.isEmpty()) {
        lastError_ = editionText("Palvelimen osoite puuttuu", "The server address is missing");
        return ErrNoServer;
    }
    const QString sender = bareAddress(fromAddress_);
    if (sender.isEmpty()) {
        lastError_ = editionText("Lähettäjän osoite puuttuu", "The sender address is missing");
        return ErrNoSender;
    }
    const QStringList envelope = envelopeRecipients();
    if (envelope.isEmpty()) {
        lastError_ = editionText("Vastaanottaja puuttuu", "The recipient is missing");
        return ErrNoRecipient;
    }

    initialiseTransport();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        lastError_ =
            editionText("Sähköpostiyhteyttä ei voi avata", "The mail connection cannot be opened");
        return CURLE_FAILED_INIT;
    }
    CURL* e = easy.get();

    // Port 465 is TLS from the start; elsewhere the session begins plain and
    // STARTTLS must succeed when the user asked for protection, and always
    // before a login, so that a password never crosses in the clear.
    const bool implicitTls = port_ == implicitTlsPort();
    const QByteArray url =
        ((implicitTls ? u"smtps://"_s : u"smtp://"_s) + host + u':' + QString::number(port_))
            .toUtf8();
    const bool login = !user_.isEmpty();
    const bool requireTls = implicitTls || ssl_ || login;

    const QByteArray user = user_.toUtf8();
    const QByteArray password = password_.toUtf8();
    const QByteArray caFile = QFile::encodeName(caBundle_);
    const QByteArray mailFrom = '<' + sender.toUtf8() + '>';
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTimeoutSeconds);
    // A large attachment may take longer than a minute; a stalled one ends.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    if (!implicitTls)
        curl_easy_setopt(
            e, CURLOPT_USE_SSL,
            requireTls ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_NONE));
    if (login) {
        curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, mailFrom.constData());

    // The envelope names every recipient; the headers name only the to and
    // copy recipients, so a blind copy stays unseen.
    Slist rcpt;
    for (const QString& address : envelope) append(rcpt, '<' + address.toUtf8() + '>');
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, rcpt.get());

    Slist headers;
    const auto joined = [&](RecipientKind kind) {
        QByteArray line;
        for (const Recipient& r : recipients_) {
            if (r.kind != kind) continue;
            if (!line.isEmpty()) line += ", ";
            line += mailboxHeader(r.name, r.address);
        }
        return line;
    };
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + mailboxHeader(fromName_, sender));
    if (const QByteArray to = joined(RecipientKind::To); !to.isEmpty())
        append(headers, "To: " + to);
    if (const QByteArray cc = joined(RecipientKind::Copy); !cc.isEmpty())
        append(headers, "Cc: " + cc);
    if (!replyTo_.trimmed().isEmpty()) {
        const QString reply = replyTo_.trimmed();
        const qsizetype open = reply.indexOf(u'<');
        append(headers, "Reply-To: " + (open > 0 ? mailboxHeader(reply.left(open), reply)
                                                 : bareAddress(reply).toUtf8()));
    }
    append(headers, "Subject: " + encodedWord(subject_));
    const QString domain = sender.mid(sender.indexOf(u'@') + 1);
    append(headers, "Message-ID: <" +
                        QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
                        domain.toUtf8() + '>');
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

    const bool windows1252 = charset_.compare(u"windows-1252"_s, Qt::CaseInsensitive) == 0;
    const QByteArray charsetName = windows1252 ? "windows-1252" : "utf-8";
    const auto encode = [&](const QString& s) {
        const QString lines = crlfLines(s);
        return windows1252 ? encodeWindows1252(lines) : lines.toUtf8();
    };
    const QByteArray plain = encode(messageText_);
    const QByteArray html = encode(htmlBody_);

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(e));
    curl_mimepart* part = nullptr;
    if (format_ == BodyFormat::Html) {
        // The text as written beside its HTML form: a reader that shows no
        // HTML gets the text itself. The alternative part belongs to mime
        // once attached.
        curl_mime* alternative = curl_mime_init(e);
        curl_mimepart* textPart = curl_mime_addpart(alternative);
        curl_mime_data(textPart, plain.constData(), static_cast<size_t>(plain.size()));
        curl_mime_type(textPart, ("text/plain; charset=" + charsetName).constData());
        curl_mime_encoder(textPart, "quoted-printable");
        curl_mimepart* htmlPart = curl_mime_addpart(alternative);
        curl_mime_data(htmlPart, html.constData(), static_cast<size_t>(html.size()));
        curl_mime_type(htmlPart, ("text/html; charset=" + charsetName).constData());
        curl_mime_encoder(htmlPart, "quoted-printable");
        part = curl_mime_addpart(mime.get());
        curl_mime_subparts(part, alternative);
        curl_mime_type(part, "multipart/alternative");
    } else {
        part = curl_mime_addpart(mime.get());
        curl_mime_data(part, plain.constData(), static_cast<size_t>(plain.size()));
        curl_mime_type(part, ("text/plain; charset=" + charsetName).constData());
        curl_mime_encoder(part, "quoted-printable");
    }
    static const QMimeDatabase mimeTypes;
    std::vector<QByteArray> keep;
    for (const QString& path : attachments_) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        keep.push_back(QFile::encodeName(path));
        if (curl_mime_filedata(file, keep.back().constData()) != CURLE_OK) {
            lastError_ =
                editionText("Liitetiedostoa ei voi lukea", "The attachment cannot be read") +
                u": "_s + path;
            return ErrAttachment;
        }
        keep.push_back(encodedWord(QFileInfo(path).fileName()));
        curl_mime_filename(file, keep.back().constData());
        keep.push_back(
            mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1());
        curl_mime_type(file, keep.back().constData());
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) {
        const QString detail = QString::fromUtf8(errorBuffer).trimmed();
        const QString general = QString::fromUtf8(curl_easy_strerror(code));
        lastError_ =
            detail.isEmpty() || detail == general ? general : general + u" ("_s + detail + u')';
        return static_cast<int>(code);
    }
    return 0;
}

}  // namespace kx::platform::mail
