#pragma once

// The SMTP client of the mail window: one message, built from its fields and
// sent through the user's server. The operations follow the order in which
// the mail window uses them; a call that can fail returns an error code, 0
// for success, and lastError() says what went wrong.
//
// The connection is always protected where it can be read on the way:
// port 465 is TLS from the first byte; on any other port "SSL" means a
// required STARTTLS, and a login always requires it, whatever the SSL switch
// says. The server's certificate and host name are always checked.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kx::platform::mail {

// Error codes of send() and addAttachment() beyond the transport's own.
inline constexpr int ErrNoServer = 1001;
inline constexpr int ErrNoRecipient = 1002;
inline constexpr int ErrAttachment = 1003;
inline constexpr int ErrNoSender = 1004;

// The port on which a server speaks TLS from the start.
inline constexpr int kImplicitTlsPort = 465;
// Seconds to wait for the connection and for each answer of the server.
inline constexpr long kTimeoutSeconds = 60;

enum class RecipientKind { To = 0, Copy = 1, BlindCopy = 2 };
enum class BodyFormat { Plain = 0, Html = 1 };

class SmtpClient {
  public:
    SmtpClient();

    void setServer(const QString& server) { server_ = server; }
    void setPort(int port) { port_ = port; }
    void setProtocol(int protocol) { protocol_ = protocol; }  // 0 SMTP, the one there is
    void setUser(const QString& user) { user_ = user; }
    void setPassword(const QString& password) { password_ = password; }
    void setSsl(bool on) { ssl_ = on; }
    void setCharset(const QString& charset) { charset_ = charset; }
    QString charset() const { return charset_; }
    static QString defaultCharset();

    void setFrom(const QString& displayName, const QString& address);
    QString fromName() const { return fromName_; }
    QString fromAddress() const { return fromAddress_; }
    void setReplyTo(const QString& replyTo) { replyTo_ = replyTo; }

    // The file is read when the message is sent; here it must exist and be
    // readable. The part is named after the file.
    int addAttachment(const QString& path);

    void setSubject(const QString& subject) { subject_ = subject; }
    void setBodyFormat(BodyFormat format) { format_ = format; }
    // The text as the user wrote it; it goes as the plain-text part.
    void setMessageText(const QString& text) { messageText_ = text; }
    // The HTML body, which goes beside the plain text when the format is HTML.
    void setHtmlBody(const QString& html) { htmlBody_ = html; }

    void clearRecipients() { recipients_.clear(); }
    // address may hold several addresses separated by commas.
    void addRecipient(const QString& displayName, const QString& address, RecipientKind kind);

    int send();
    QString lastError() const { return lastError_; }

    // Certificate authorities trusted for the server's certificate, as a PEM
    // file; empty: the system's store. Tests point it at their own
    // authority. The process-wide value is taken by every new client.
    void setCaBundle(const QString& path) { caBundle_ = path; }
    static void setDefaultCaBundle(const QString& path);
    // The port that is TLS from the first byte (kImplicitTlsPort). A test
    // server cannot take the well-known port, so tests name theirs.
    static void setImplicitTlsPort(int port);
    static int implicitTlsPort();

    // The bare addresses the envelope names, in order: to, copy, blind copy.
    QStringList envelopeRecipients() const;

  private:
    struct Recipient {
        QString name;
        QString address;
        RecipientKind kind;
    };

    QString server_;
    int port_ = 25;
    int protocol_ = 0;
    QString user_, password_;
    bool ssl_ = false;
    QString charset_;
    QString fromName_, fromAddress_, replyTo_;
    QStringList attachments_;
    QString subject_;
    BodyFormat format_ = BodyFormat::Plain;
    QString messageText_, htmlBody_;
    std::vector<Recipient> recipients_;
    QString lastError_;
    QString caBundle_;
};

// Header helpers, used by the client and open to tests.
// An RFC 2047 encoded word (UTF-8, Base64) when the text is not plain
// printable ASCII; the text as it is otherwise.
QByteArray encodedWord(const QString& text);
// "Name <address>" with the name encoded or quoted as needed; the bare
// address when there is no name.
QByteArray mailboxHeader(const QString& displayName, const QString& address);

}  // namespace kx::platform::mail
