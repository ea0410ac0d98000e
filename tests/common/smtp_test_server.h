#pragma once

// A loopback SMTP server for mail tests: the Debian aiosmtpd package run by
// the fixture script tests/fixtures/mail/smtp_test_server.py, with a test
// certificate authority and a server certificate for 127.0.0.1 made with the
// openssl tool when first asked for. A second authority that signed nothing
// stands for a server whose certificate nobody trusts.

#include "common/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

class MailCertificates {
  public:
    static const MailCertificates& instance() {
        static MailCertificates certificates;
        return certificates;
    }
    QString caFile() const { return folder_.filePath(u"ca.pem"_qs); }
    QString otherCaFile() const { return folder_.filePath(u"other-ca.pem"_qs); }
    QString certFile() const { return folder_.filePath(u"server.pem"_qs); }
    QString keyFile() const { return folder_.filePath(u"server.key"_qs); }
    bool ok() const { return ok_; }

  private:
    MailCertificates() {
        const QString dir = folder_.path();
        QFile ext(dir + u"/ext.cnf"_qs);
        if (!ext.open(QIODevice::WriteOnly)) return;
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                  "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        const QStringList ec{u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs,
                             u"ec_paramgen_curve:prime256v1"_qs, u"-nodes"_qs};
        const QStringList caExt{u"-addext"_qs, u"basicConstraints=critical,CA:TRUE"_qs,
                                u"-addext"_qs, u"keyUsage=critical,keyCertSign,cRLSign"_qs};
        ok_ = run(QStringList{u"req"_qs, u"-x509"_qs} + ec + caExt +
                  QStringList{u"-keyout"_qs, dir + u"/ca.key"_qs, u"-out"_qs, dir + u"/ca.pem"_qs,
                              u"-days"_qs, u"3"_qs, u"-subj"_qs, u"/CN=KX4700 mail test CA"_qs}) &&
              run(QStringList{u"req"_qs, u"-x509"_qs} + ec + caExt +
                  QStringList{u"-keyout"_qs, dir + u"/other-ca.key"_qs, u"-out"_qs,
                              dir + u"/other-ca.pem"_qs, u"-days"_qs, u"3"_qs, u"-subj"_qs,
                              u"/CN=Someone else's CA"_qs}) &&
              run(QStringList{u"req"_qs} + ec +
                  QStringList{u"-keyout"_qs, dir + u"/server.key"_qs, u"-out"_qs,
                              dir + u"/server.csr"_qs, u"-subj"_qs, u"/CN=localhost"_qs}) &&
              run({u"x509"_qs, u"-req"_qs, u"-in"_qs, dir + u"/server.csr"_qs, u"-CA"_qs,
                   dir + u"/ca.pem"_qs, u"-CAkey"_qs, dir + u"/ca.key"_qs, u"-CAcreateserial"_qs,
                   u"-out"_qs, dir + u"/server.pem"_qs, u"-days"_qs, u"3"_qs, u"-extfile"_qs,
                   dir + u"/ext.cnf"_qs});
    }
    static bool run(const QStringList& arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"openssl"_qs, arguments);
        if (!p.waitForFinished(60000)) return false;
        if (p.exitCode() != 0) ADD_FAILURE() << p.readAll().toStdString();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir folder_;
    bool ok_ = false;
};

// One received message as the server parsed it.
struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    QJsonObject headers;  // lower-case name -> list of decoded values
    QString contentType;
    QJsonArray parts;     // type, charset, filename, disposition, content (Base64)
    bool tls = false;

    QStringList header(const QString& name) const {
        QStringList out;
        for (const auto& v : headers.value(name.toLower()).toArray()) out.append(v.toString());
        return out;
    }
    // The first leaf part of that type (or file name), decoded bytes.
    QByteArray part(const QString& type, const QString& filename = {}) const {
        for (const auto& p : parts) {
            const QJsonObject o = p.toObject();
            if (o.value(u"type"_qs).toString() == type &&
                (filename.isEmpty() || o.value(u"filename"_qs).toString() == filename))
                return QByteArray::fromBase64(o.value(u"content"_qs).toString().toLatin1());
        }
        return {};
    }
    QStringList filenames() const {
        QStringList out;
        for (const auto& p : parts) {
            const QString f = p.toObject().value(u"filename"_qs).toString();
            if (!f.isEmpty()) out.append(f);
        }
        return out;
    }
};

class SmtpTestServer {
  public:
    enum class Mode { StartTls, ImplicitTls, NoStartTls };

    // refuseMessage: the message of that number (from 1) is refused with 554.
    SmtpTestServer(Mode mode, const QString& user, const QString& password,
                   int refuseMessage = 0) {
        const MailCertificates& certs = MailCertificates::instance();
        const QString modeName = mode == Mode::StartTls      ? u"starttls"_qs
                                 : mode == Mode::ImplicitTls ? u"implicit"_qs
                                                             : u"plain"_qs;
        process_.setProgram(u"/usr/bin/python3"_qs);
        process_.setArguments({fixturePath(u"mail/smtp_test_server.py"_qs), u"--outdir"_qs,
                               out_.path(), u"--mode"_qs, modeName, u"--cert"_qs, certs.certFile(),
                               u"--key"_qs, certs.keyFile(), u"--user"_qs, user,
                               u"--password"_qs, password, u"--refuse-message"_qs,
                               QString::number(refuseMessage)});
        // The server's own log (TLS handshakes the client broke off, ...) is
        // kept beside its records rather than mixed into the test output.
        process_.setStandardErrorFile(out_.filePath(u"server-log.txt"_qs));
        process_.start();
        if (!process_.waitForStarted(30000)) return;
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(30000);
        port_ = process_.readLine().trimmed().toInt();
    }
    ~SmtpTestServer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(10000);
    }
    int port() const { return port_; }
    bool running() const { return port_ > 0; }

    QStringList events() const {
        QFile f(out_.filePath(u"events.txt"_qs));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    int messageCount() const {
        return int(QDir(out_.path()).entryList({u"message-*.json"_qs}, QDir::Files).size());
    }
    ReceivedMail message(int n = 1) const {
        QFile f(out_.filePath(u"message-%1.json"_qs.arg(n)));
        ReceivedMail mail;
        if (!f.open(QIODevice::ReadOnly)) return mail;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        mail.mailFrom = o.value(u"mail_from"_qs).toString();
        for (const auto& r : o.value(u"rcpt_tos"_qs).toArray()) mail.rcptTos.append(r.toString());
        mail.headers = o.value(u"headers"_qs).toObject();
        mail.contentType = o.value(u"content_type"_qs).toString();
        mail.parts = o.value(u"parts"_qs).toArray();
        mail.tls = o.value(u"tls"_qs).toBool();
        return mail;
    }

  private:
    QTemporaryDir out_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace kx::test
