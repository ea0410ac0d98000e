#include "core/files.h"
#include "dispatch/smtp_send.h"
#include "mail_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::MailForm;

MailForm validForm() {
    MailForm f;
    f.server = u"smtp.example.invalid"_s;
    f.port = u"587"_s;
    f.ssl = true;
    f.auth = true;
    f.user = u"tunnus"_s;
    f.password = u"salasana"_s;
    f.from = u"Yritys Oy <laskutus@yritys.fi>"_s;
    f.to = u"asiakas@example.fi"_s;
    f.subject = u"Lasku"_s;
    f.body = u"Hei"_s;
    return f;
}

class SmtpSendTest : public MailTest {};

// Every refusal of a check: its message, nothing sent (the server named
// cannot be reached, so a check that let the send through would fail with
// another message).
TEST_F(SmtpSendTest, FieldChecks) {
    const QString login =
        u"Palvelin vaatii kirjautumisen. Valitse 'Sähköpostin lähetysasetukset' -välilehti ja "
        "kirjoita tunnus ja salasana!"_s;
    struct Case {
        const char* name;
        std::function<void(MailForm&)> change;
        bool remote;
        QString message;
    };
    const Case cases[] = {
        {"no server", [](MailForm& f) { f.server.clear(); }, false,
         u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen osoite!"_s},
        {"server without a dot", [](MailForm& f) { f.server = u"postipalvelin"_s; }, false,
         u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen osoite!"_s},
        {"no port", [](MailForm& f) { f.port = u"  "_s; }, false,
         u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen portti!"_s},
        {"no sender", [](MailForm& f) { f.from = u" "_s; }, false,
         u"Kirjoita lähettäjän sähköpostiosoite!"_s},
        {"no recipient", [](MailForm& f) { f.to.clear(); }, false,
         u"Kirjoita vastaanottajan osoite. Käytä pilkkua erottamaan eri sähköpostiosoitteet."_s},
        {"login without user", [](MailForm& f) { f.user.clear(); }, false, login},
        {"login without password", [](MailForm& f) { f.password = u" "_s; }, false, login},
        {"remote service skips the login check",
         [](MailForm& f) {
             f.user.clear();
             f.from = u"huono osoite"_s;
         },
         true, u"Sähköpostiosoite virheellinen: huono osoite"_s},
        {"invalid sender", [](MailForm& f) { f.from = u"laskutus@yritys"_s; }, false,
         u"Sähköpostiosoite virheellinen: laskutus@yritys"_s},
        {"one invalid recipient names the list",
         [](MailForm& f) { f.to = u"a@b.fi, c@d"_s; }, false,
         u"Sähköpostiosoite virheellinen: a@b.fi, c@d"_s},
    };
    for (const Case& c : cases) {
        prompts().clear();
        MailForm f = validForm();
        c.change(f);
        EXPECT_FALSE(dispatch::sendMailForm(f, {}, c.remote)) << c.name;
        ASSERT_EQ(prompts().shown().size(), 1u) << c.name;
        EXPECT_EQ(prompts().last().prompt, c.message) << c.name;
        EXPECT_EQ(prompts().last().style, platform::ui::style::Information) << c.name;
    }
}

// Regression: "localhost", the local host's own name, was refused as a name
// without a dot, though the settings window took it: a mail server on the
// user's own machine could not be used by its name. It is a server the send
// takes; another bare host name is still refused.
TEST(SmtpServerName, TakesNamesWithADotAndLocalhost) {
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"smtp.yritys.fi", true},
                 {"127.0.0.1", true},
                 {"localhost", true},
                 {"LocalHost", true},
                 {" localhost ", true},
                 {"localhost.", true},
                 {"postipalvelin", false},
                 {"localhost2", false},
                 {"", false},
                 {"  ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dispatch::smtpServerTaken(QString::fromUtf8(c.name)), c.taken) << c.name;
}

TEST_F(SmtpSendTest, RefusedSecondAttachmentNamesItsPath) {
    MailForm f = validForm();
    const QString first = folder + u"a.pdf"_s;
    writeFileBytes(first, "%PDF");
    f.attachments = {first, folder + u"puuttuu.pdf"_s};
    EXPECT_FALSE(dispatch::sendMailForm(f, {}, false));
    EXPECT_TRUE(prompts().last().prompt.endsWith(u":"_s + folder + u"puuttuu.pdf"_s))
        << prompts().last().prompt.toStdString();
}

TEST_F(SmtpSendTest, StoredTextKeptUnlessEmpty) {
    const QString path = dispatch::storedMessagePath(u"lasku"_s);
    EXPECT_EQ(path, folder + u"email_message_lasku001.txt"_s);
    MailForm f = validForm();
    f.saveText = true;
    f.subjectKey = u"lasku"_s;
    f.body = u"Tallennettu teksti"_s;
    // The checks of the settings come first: a refused one stores nothing.
    f.server.clear();
    dispatch::sendMailForm(f, {}, false);
    EXPECT_FALSE(QFile::exists(path));
    // Stored before the addresses are checked (this sender is refused).
    f = validForm();
    f.saveText = true;
    f.subjectKey = u"lasku"_s;
    f.body = u"Tallennettu teksti"_s;
    f.from = u"huono"_s;
    dispatch::sendMailForm(f, {}, false);
    EXPECT_EQ(core::LueTiedostoRajattu(path), u"Tallennettu teksti"_s);
    // An empty text leaves the earlier one.
    f.body.clear();
    dispatch::sendMailForm(f, {}, false);
    EXPECT_EQ(core::LueTiedostoRajattu(path), u"Tallennettu teksti"_s);
}

TEST(SmtpSendParts, HtmlBodyAndAddressParsing) {
    EXPECT_EQ(dispatch::htmlBody(u"Rivi 1\r\nRivi 2\njatkuu"_s),
              u"<html><body><p>Rivi 1</p><p>Rivi 2<br />jatkuu</p></body></html>"_s);
    // Markup typed into a message shows as text.
    EXPECT_EQ(dispatch::htmlBody(u"a < b & <script>"_s),
              u"<html><body><p>a &lt; b &amp; &lt;script&gt;</p></body></html>"_s);
    QString name, address;
    dispatch::fnParseAddr(u"\"Yritys Oy\" <laskutus@yritys.fi>"_s, name, address);
    EXPECT_EQ(name, u"Yritys Oy"_s);
    EXPECT_EQ(address, u"laskutus@yritys.fi"_s);
    dispatch::fnParseAddr(u" a@b.fi; "_s, name, address);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(address, u"a@b.fi"_s);
    QString only = u";;<>"_s;
    dispatch::fnTrim(only, u" ,;<>\"'"_s);
    EXPECT_EQ(only, QString());
    EXPECT_EQ(dispatch::messageKey(u"  Lasku 123"_s), u"las"_s);
    EXPECT_EQ(dispatch::messageKey(u"LASKU 9"_s), u"lasku"_s);
    EXPECT_EQ(dispatch::messageKey(u"1/2 lasku"_s), u"1_2 l"_s);
}

// ---- against the loopback server -------------------------------------------

class SmtpSendServerTest : public SmtpSendTest {
  protected:
    MailForm formFor(const SmtpTestServer& server) {
        MailForm f = validForm();
        f.server = u"127.0.0.1"_s;
        f.port = QString::number(server.port());
        f.to = u"asiakas@example.fi"_s;
        f.cc = u"kopio@example.fi"_s;
        f.copyToSender = true;
        f.subject = u"Lasku 1234 – päivän lasku"_s;
        f.body = u"Hei,\r\nliitteenä lasku & kuitti."_s;
        pdf = folder + u"lomake1_201231235958_1234.pdf"_s;
        static const char bytes[] = "%PDF-1.4\n\x00\x01\xff\xfe binary\n%%EOF\n";
        writeFileBytes(pdf, QByteArray(bytes, sizeof bytes - 1));
        f.attachments = {pdf};
        return f;
    }
    QString pdf;
};

TEST_F(SmtpSendServerTest, MessageArrivesWhole) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    MailForm f = formFor(server);
    ASSERT_TRUE(dispatch::sendMailForm(f, {}, false)) << prompts().last().prompt.toStdString();
    ASSERT_EQ(server.messageCount(), 1);
    const ReceivedMail m = server.message();
    EXPECT_EQ(m.header(u"To"_s), QStringList{u"asiakas@example.fi"_s});
    EXPECT_EQ(m.header(u"Cc"_s), QStringList{u"kopio@example.fi"_s});
    EXPECT_TRUE(m.header(u"Bcc"_s).isEmpty());
    EXPECT_TRUE(m.rcptTos.contains(u"laskutus@yritys.fi"_s));
    EXPECT_EQ(m.header(u"From"_s), QStringList{u"Yritys Oy <laskutus@yritys.fi>"_s});
    EXPECT_EQ(m.header(u"Subject"_s), QStringList{u"Lasku 1234 – päivän lasku"_s});
    EXPECT_EQ(QString::fromUtf8(m.part(u"text/plain"_s)), u"Hei,\r\nliitteenä lasku & kuitti."_s);
    EXPECT_EQ(QString::fromUtf8(m.part(u"text/html"_s)),
              u"<html><body><p>Hei,</p><p>liitteenä lasku &amp; kuitti.</p></body></html>"_s);
    EXPECT_EQ(m.part(u"application/pdf"_s, u"lomake1_201231235958_1234.pdf"_s), readFileBytes(pdf));
}

TEST_F(SmtpSendServerTest, AnHtmlBodyOfItsOwnGoesAsTheHtmlPart) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    MailForm f = formFor(server);
    f.htmlPart = u"<html><body><h1>Ylläpito</h1></body></html>"_s;
    ASSERT_TRUE(dispatch::sendMailForm(f, {}, false)) << prompts().last().prompt.toStdString();
    ASSERT_EQ(server.messageCount(), 1);
    const ReceivedMail m = server.message();
    EXPECT_EQ(QString::fromUtf8(m.part(u"text/html"_s)), f.htmlPart);
    EXPECT_EQ(QString::fromUtf8(m.part(u"text/plain"_s)), u"Hei,\r\nliitteenä lasku & kuitti."_s);
}

TEST_F(SmtpSendServerTest, Windows1252TextPartsSayTheirCharset) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    MailForm f = formFor(server);
    f.charset = u"Windows-1252"_s;
    ASSERT_TRUE(dispatch::sendMailForm(f, {}, false));
    const ReceivedMail m = server.message();
    EXPECT_EQ(m.part(u"text/plain"_s), QByteArray("Hei,\r\nliitteen\xe4 lasku & kuitti."));
}

TEST_F(SmtpSendServerTest, WrongPasswordSaysSendFailedAndWhy) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    MailForm f = formFor(server);
    f.password = u"väärä"_s;
    EXPECT_FALSE(dispatch::sendMailForm(f, {}, false));
    const QString shown = prompts().last().prompt;
    EXPECT_TRUE(shown.startsWith(u"Viestin lähetys epäonnistui. "_s)) << shown.toStdString();
    EXPECT_GT(shown.size(), QString(u"Viestin lähetys epäonnistui. "_s).size());
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(SmtpSendServerTest, InvalidCopyIsNamedAndDropped) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    MailForm f = formFor(server);
    f.cc = u"kopio(at)example.fi"_s;
    f.copyToSender = false;
    ASSERT_TRUE(dispatch::sendMailForm(f, {}, false));
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().last().prompt, u"Sähköpostiosoite virheellinen: kopio(at)example.fi"_s);
    const ReceivedMail m = server.message();
    EXPECT_TRUE(m.header(u"Cc"_s).isEmpty());
    EXPECT_EQ(m.rcptTos, QStringList{u"asiakas@example.fi"_s});
}

TEST_F(SmtpSendServerTest, ThroughTheRelayItsLoginAndSenderAreUsed) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"relaytunnus"_s, u"RelaySalainen9"_s);
    ASSERT_TRUE(server.running());
    dispatch::RelaySettings relay{u"127.0.0.1"_s, u"relaytunnus"_s, u"RelaySalainen9"_s,
                                  u"noreply@palvelu.fi"_s};
    MailForm f = formFor(server);
    f.user.clear();
    f.password.clear();
    f.copyToSender = false;
    ASSERT_TRUE(dispatch::sendMailForm(f, relay, false)) << prompts().last().prompt.toStdString();
    const ReceivedMail m = server.message();
    EXPECT_EQ(m.mailFrom, u"noreply@palvelu.fi"_s);
    EXPECT_EQ(m.header(u"From"_s), QStringList{u"Yritys Oy <noreply@palvelu.fi>"_s});
    EXPECT_EQ(m.header(u"Reply-To"_s), QStringList{u"Yritys Oy <laskutus@yritys.fi>"_s});
}

}  // namespace
}  // namespace kx::test
