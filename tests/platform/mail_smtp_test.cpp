#include "platform/mail/smtp_client.h"

#include "common/smtp_test_server.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using kx::platform::mail::BodyFormat;
using kx::platform::mail::RecipientKind;
using kx::platform::mail::SmtpClient;
using kx::test::MailCertificates;
using kx::test::SmtpTestServer;

namespace {

QByteArray pdfBytes() {
    // Bytes of every value, so that a transfer that changes any byte shows.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 4096; ++i) bytes.append(char(i % 256));
    bytes.append("\n%%EOF\n");
    return bytes;
}

class SmtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MailCertificates::instance().ok());
        SmtpClient::setDefaultCaBundle(MailCertificates::instance().caFile());
    }
    void TearDown() override {
        SmtpClient::setDefaultCaBundle({});
        SmtpClient::setImplicitTlsPort(0);
    }

    // The message of the acceptance case: to, copy, blind copy, a subject with
    // "ä", two paragraphs and a named PDF.
    void fill(SmtpClient& client, int port, const QString& user, const QString& password) {
        client.setServer(u"127.0.0.1"_s);
        client.setPort(port);
        client.setProtocol(0);
        client.setUser(user);
        client.setPassword(password);
        client.setSsl(true);
        client.setCharset(u"utf-8"_s);
        client.setFrom(u"Yritys Oy"_s, u"laskutus@yritys.fi"_s);
        pdf_ = folder_.file(u"lomake1_201231235958_1234.pdf"_s);
        kx::test::writeFileBytes(pdf_, pdfBytes());
        ASSERT_EQ(client.addAttachment(pdf_), 0);
        client.setSubject(u"Lasku 1234 – Yritys Oy, päivä"_s);
        client.setBodyFormat(BodyFormat::Html);
        client.setMessageText(u"Hei,\r\nliitteenä lasku."_s);
        client.setHtmlBody(u"<html><body><p>Hei,</p><p>liitteenä lasku.</p></body></html>"_s);
        client.clearRecipients();
        client.addRecipient({}, u"asiakas@example.fi"_s, RecipientKind::To);
        client.addRecipient({}, u"kopio@example.fi"_s, RecipientKind::Copy);
        client.addRecipient({}, u"laskutus@yritys.fi"_s, RecipientKind::BlindCopy);
    }

    void expectWholeMessage(const SmtpTestServer& server) {
        ASSERT_EQ(server.messageCount(), 1);
        const kx::test::ReceivedMail mail = server.message();
        EXPECT_TRUE(mail.tls);
        EXPECT_EQ(mail.mailFrom, u"laskutus@yritys.fi"_s);
        EXPECT_EQ(mail.rcptTos, (QStringList{u"asiakas@example.fi"_s, u"kopio@example.fi"_s,
                                             u"laskutus@yritys.fi"_s}));
        EXPECT_EQ(mail.header(u"To"_s), QStringList{u"asiakas@example.fi"_s});
        EXPECT_EQ(mail.header(u"Cc"_s), QStringList{u"kopio@example.fi"_s});
        // The blind copy is only in the envelope.
        EXPECT_TRUE(mail.header(u"Bcc"_s).isEmpty());
        EXPECT_EQ(mail.header(u"Subject"_s), QStringList{u"Lasku 1234 – Yritys Oy, päivä"_s});
        EXPECT_EQ(mail.header(u"From"_s), QStringList{u"Yritys Oy <laskutus@yritys.fi>"_s});
        EXPECT_EQ(mail.contentType, u"multipart/mixed"_s);
        EXPECT_EQ(QString::fromUtf8(mail.part(u"text/plain"_s)), u"Hei,\r\nliitteenä lasku."_s);
        EXPECT_EQ(QString::fromUtf8(mail.part(u"text/html"_s)),
                  u"<html><body><p>Hei,</p><p>liitteenä lasku.</p></body></html>"_s);
        EXPECT_EQ(mail.filenames(), QStringList{u"lomake1_201231235958_1234.pdf"_s});
        EXPECT_EQ(mail.part(u"application/pdf"_s, u"lomake1_201231235958_1234.pdf"_s), pdfBytes());
    }

    kx::test::TempFolder folder_;
    QString pdf_;
};

TEST_F(SmtpClientTest, SendsThroughStartTlsWithLogin) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    SmtpClient client;
    fill(client, server.port(), u"tunnus"_s, u"salasana"_s);
    ASSERT_EQ(client.send(), 0) << client.lastError().toStdString();
    const QStringList events = server.events();
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events[0], u"STARTTLS"_s);
    EXPECT_EQ(events[2], u"AUTH-RESULT ok"_s);
    expectWholeMessage(server);
}

TEST_F(SmtpClientTest, SendsOverImplicitTls) {
    SmtpTestServer server(SmtpTestServer::Mode::ImplicitTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    SmtpClient::setImplicitTlsPort(server.port());
    SmtpClient client;
    fill(client, server.port(), u"tunnus"_s, u"salasana"_s);
    // The switch plays no part on the TLS port: the session is TLS anyway.
    client.setSsl(false);
    ASSERT_EQ(client.send(), 0) << client.lastError().toStdString();
    EXPECT_FALSE(server.events().contains(u"STARTTLS"_s));
    EXPECT_TRUE(server.events().contains(u"AUTH-RESULT ok"_s));
    expectWholeMessage(server);
}

TEST_F(SmtpClientTest, WrongPasswordIsRefusedWithTheServersReason) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    SmtpClient client;
    fill(client, server.port(), u"tunnus"_s, u"väärä"_s);
    EXPECT_NE(client.send(), 0);
    EXPECT_FALSE(client.lastError().isEmpty());
    EXPECT_TRUE(server.events().contains(u"AUTH-RESULT refused"_s));
    EXPECT_EQ(server.messageCount(), 0);
}

// A login is never sent over a connection that anyone on the way can read:
// a server that offers no STARTTLS never sees the AUTH command, even with
// the SSL switch off.
TEST_F(SmtpClientTest, LoginNeverCrossesWithoutTls) {
    SmtpTestServer server(SmtpTestServer::Mode::NoStartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    SmtpClient client;
    fill(client, server.port(), u"tunnus"_s, u"salasana"_s);
    client.setSsl(false);
    EXPECT_NE(client.send(), 0);
    for (const QString& e : server.events()) EXPECT_FALSE(e.startsWith(u"AUTH"_s)) << e.toStdString();
    EXPECT_EQ(server.messageCount(), 0);
}

// With SSL asked for, a server without STARTTLS gets nothing either.
TEST_F(SmtpClientTest, SslSwitchRequiresStartTls) {
    SmtpTestServer server(SmtpTestServer::Mode::NoStartTls, {}, {});
    ASSERT_TRUE(server.running());
    SmtpClient client;
    fill(client, server.port(), {}, {});
    EXPECT_NE(client.send(), 0);
    EXPECT_EQ(server.messageCount(), 0);
}

// Without login and SSL (port 25 unencrypted) the message goes in the clear,
// as the user chose.
TEST_F(SmtpClientTest, PlainSessionWhenNothingAskedForIt) {
    SmtpTestServer server(SmtpTestServer::Mode::NoStartTls, {}, {});
    ASSERT_TRUE(server.running());
    SmtpClient client;
    fill(client, server.port(), {}, {});
    client.setSsl(false);
    ASSERT_EQ(client.send(), 0) << client.lastError().toStdString();
    EXPECT_EQ(server.messageCount(), 1);
}

TEST_F(SmtpClientTest, ServerOfAnUnknownAuthorityIsRefused) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    SmtpClient client;
    client.setCaBundle(MailCertificates::instance().otherCaFile());
    fill(client, server.port(), u"tunnus"_s, u"salasana"_s);
    EXPECT_NE(client.send(), 0);
    EXPECT_FALSE(client.lastError().isEmpty());
    for (const QString& e : server.events()) EXPECT_FALSE(e.startsWith(u"AUTH"_s)) << e.toStdString();
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(SmtpClientTest, MissingAttachmentIsRefusedAtOnce) {
    SmtpClient client;
    EXPECT_NE(client.addAttachment(folder_.file(u"puuttuu.pdf"_s)), 0);
    EXPECT_FALSE(client.lastError().isEmpty());
}

TEST(SmtpHeaders, EncodedWordsAndMailboxes) {
    using kx::platform::mail::encodedWord;
    using kx::platform::mail::mailboxHeader;
    EXPECT_EQ(encodedWord(u"Lasku 12"_s), QByteArray("Lasku 12"));
    EXPECT_EQ(encodedWord(u"ä"_s), QByteArray("=?utf-8?B?w6Q=?="));
    // Long texts become several words, each within the length limit.
    const QByteArray longWord = encodedWord(QString(60, u'ö'));
    for (const QByteArray& line : longWord.split('\n')) EXPECT_LE(line.trimmed().size(), 75);
    EXPECT_EQ(mailboxHeader({}, u"a@b.fi"_s), QByteArray("a@b.fi"));
    EXPECT_EQ(mailboxHeader(u"Yritys Oy"_s, u"a@b.fi"_s), QByteArray("Yritys Oy <a@b.fi>"));
    EXPECT_EQ(mailboxHeader(u"Oy, Ab"_s, u"a@b.fi"_s), QByteArray("\"Oy, Ab\" <a@b.fi>"));
    EXPECT_EQ(mailboxHeader(u"Äijä"_s, u"<a@b.fi>"_s), encodedWord(u"Äijä"_s) + " <a@b.fi>");
}

TEST(SmtpEnvelope, CommaListsBecomeOneAddressEach) {
    SmtpClient client;
    client.addRecipient({}, u"a@b.fi, c@d.fi"_s, RecipientKind::To);
    client.addRecipient({}, u"e@f.fi"_s, RecipientKind::BlindCopy);
    client.addRecipient({}, u"Kopio <g@h.fi>"_s, RecipientKind::Copy);
    EXPECT_EQ(client.envelopeRecipients(),
              (QStringList{u"a@b.fi"_s, u"c@d.fi"_s, u"g@h.fi"_s, u"e@f.fi"_s}));
}

}  // namespace
