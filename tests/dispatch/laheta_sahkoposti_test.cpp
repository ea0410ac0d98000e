#include "common/fake_mail_program.h"
#include "core/files.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/laheta_sahkoposti.h"
#include "dispatch/mail_settings.h"
#include "dispatch/smtp_send.h"
#include "mail_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::frmSendMail;
using dispatch::LahetaSahkoposti;
using dispatch::MailOutcome;
using dispatch::SahkopostiValinnat;

class LahetaSahkopostiTest : public MailTest {
  protected:
    void TearDown() override {
        // Pointers first: deleting a window also deletes its own top-level
        // children (list pop-ups), which the list still names.
        QList<QPointer<frmSendMail>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmSendMail*>(w)) windows.append(m);
        for (const auto& w : windows) delete w.data();
        MailTest::TearDown();
    }
    static frmSendMail* openWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmSendMail*>(w); m && m->isVisible()) return m;
        return nullptr;
    }
    bool send(QString to, QString subject, const QString& body, QString attachment,
              const SahkopostiValinnat& v, MailOutcome* outcome = nullptr) {
        return LahetaSahkoposti(to, subject, body, attachment, v, outcome);
    }
    static SahkopostiValinnat shown() {
        SahkopostiValinnat v;
        v.showWindow = true;
        return v;
    }
};

TEST_F(LahetaSahkopostiTest, EmptyOptionWritesTwoAndOpensTheSmtpWindow) {
    MailOutcome outcome{};
    EXPECT_FALSE(send(u"asiakas@example.fi"_s, u"Lasku 12"_s, u"Hei"_s, {}, shown(), &outcome));
    EXPECT_EQ(outcome, MailOutcome::LeftOpen);
    EXPECT_EQ(dispatch::readSendMailOption(), u"2"_s);
    frmSendMail* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->textTo->text(), u"asiakas@example.fi"_s);
    EXPECT_EQ(w->textSubject->text(), u"Lasku 12"_s);
    EXPECT_EQ(w->subjectTag, u"lasku"_s);
    EXPECT_EQ(w->textBody->toPlainText(), u"Hei"_s);
    EXPECT_EQ(w->textAttachments->text(), QString());
    EXPECT_TRUE(w->SSPanel1->isVisible());
}

TEST_F(LahetaSahkopostiTest, StoredTextReplacesTheBodyUnlessKept) {
    QString stored = u"Tallennettu viesti"_s;
    core::KirjoitaTiedosto(dispatch::storedMessagePath(u"lasku"_s), stored);
    send(u"a@b.fi"_s, u" Lasku 99"_s, u"Annettu"_s, {}, shown());
    // " Lasku 99": the first five characters trimmed are "lask".
    EXPECT_EQ(openWindow()->subjectTag, u"lask"_s);
    EXPECT_EQ(openWindow()->textBody->toPlainText(), u"Annettu"_s);
    delete openWindow();
    send(u"a@b.fi"_s, u"LASKU 99"_s, u"Annettu"_s, {}, shown());
    EXPECT_EQ(openWindow()->textBody->toPlainText(), u"Tallennettu viesti"_s);
    delete openWindow();
    SahkopostiValinnat keep = shown();
    keep.keepBody = true;
    send(u"a@b.fi"_s, u"LASKU 99"_s, u"Annettu"_s, {}, keep);
    EXPECT_EQ(openWindow()->textBody->toPlainText(), u"Annettu"_s);
}

TEST_F(LahetaSahkopostiTest, OptionalValuesFillTheWindow) {
    const QString pdf = folder + u"lasku.pdf"_s;
    writeFileBytes(pdf, "%PDF");
    SahkopostiValinnat v = shown();
    v.copyAddress = u"kopio@example.fi"_s;
    v.sender = u"Yritys <a@yritys.fi>"_s;
    v.copyToSender = 1;
    v.saveText = 1;
    send(u"a@b.fi"_s, u"Aihe"_s, u"Teksti"_s, pdf, v);
    frmSendMail* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->textCc->text(), u"kopio@example.fi"_s);
    EXPECT_EQ(w->textFrom->text(), u"Yritys <a@yritys.fi>"_s);
    EXPECT_TRUE(w->cbToSender->isChecked());
    EXPECT_TRUE(w->chkTallennaViesti->isChecked());
    EXPECT_EQ(w->textAttachments->text(), u"lasku.pdf"_s);
}

TEST_F(LahetaSahkopostiTest, UnseenSendLeavesAndClosesTheWindow) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    useOwnServer(server);
    MailOutcome outcome{};
    EXPECT_TRUE(send(u"asiakas@example.fi"_s, u"Palkkalaskelma"_s, u"Liitteenä"_s, {}, {}, &outcome))
        << (prompts().shown().empty() ? std::string() : prompts().last().prompt.toStdString());
    EXPECT_EQ(outcome, MailOutcome::Sent);
    EXPECT_EQ(server.messageCount(), 1);
    // No "sent" box for an unseen send.
    EXPECT_TRUE(prompts().shown().empty());
}

TEST_F(LahetaSahkopostiTest, FailedUnseenSendReturnsFalseWithItsMessage) {
    MailOutcome outcome{};
    EXPECT_FALSE(send(u"asiakas@example.fi"_s, u"Aihe"_s, u"Teksti"_s, {}, {}, &outcome));
    EXPECT_EQ(outcome, MailOutcome::NotSent);
    ASSERT_FALSE(prompts().shown().empty());
    EXPECT_EQ(prompts().last().prompt,
              u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen osoite!"_s);
}

TEST_F(LahetaSahkopostiTest, ModalWindowClosedUnsentIsNotSent) {
    SahkopostiValinnat v = shown();
    v.modal = true;
    const QString pdf = folder + u"lomake1.pdf"_s;
    writeFileBytes(pdf, "%PDF");
    v.attachmentIsOwnFile = true;
    QTimer::singleShot(0, [] {
        if (frmSendMail* w = openWindow()) w->close();
    });
    MailOutcome outcome{};
    EXPECT_FALSE(send(u"a@b.fi"_s, u"Aihe"_s, u"Teksti"_s, pdf, v, &outcome));
    EXPECT_EQ(outcome, MailOutcome::NotSent);
    // The window's own file goes with it.
    EXPECT_FALSE(QFile::exists(pdf));
}

class MailProgramRouteTest : public LahetaSahkopostiTest {
  protected:
    void SetUp() override {
        LahetaSahkopostiTest::SetUp();
        dispatch::writeSendMailOption(u"1"_s);
    }
    FakeMailProgram program;
};

TEST_F(MailProgramRouteTest, SubjectArrivesAsOneArgument) {
    const QString subject = u"Lasku; $(rm -rf ~) `id` \"x\" 'y'"_s;
    const QString pdf = folder + u"lasku.pdf"_s;
    writeFileBytes(pdf, "%PDF");
    MailOutcome outcome{};
    EXPECT_TRUE(send(u"asiakas@example.fi"_s, subject, u"Teksti"_s, pdf, shown(), &outcome));
    EXPECT_EQ(outcome, MailOutcome::HandedOver);
    ASSERT_EQ(program.calls().size(), 1);
    const QStringList args = program.calls()[0];
    const qsizetype at = args.indexOf(u"--subject"_s);
    ASSERT_GE(at, 0);
    EXPECT_EQ(args[at + 1], subject);
    EXPECT_EQ(args.last(), u"asiakas@example.fi"_s);
    EXPECT_EQ(args[args.indexOf(u"--attach"_s) + 1], pdf);
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(MailProgramRouteTest, CopyAddressGivesTwoHandOvers) {
    SahkopostiValinnat v = shown();
    v.copyAddress = u"kopio@example.fi"_s;
    EXPECT_TRUE(send(u"asiakas@example.fi"_s, u"Aihe"_s, u"Teksti"_s, {}, v));
    ASSERT_EQ(program.calls().size(), 2);
    EXPECT_EQ(program.calls()[0].last(), u"asiakas@example.fi"_s);
    EXPECT_EQ(program.calls()[1].last(), u"kopio@example.fi"_s);
    v.copyAddress = QString();
    EXPECT_TRUE(send(u"asiakas@example.fi"_s, u"Aihe"_s, u"Teksti"_s, {}, v));
    EXPECT_EQ(program.calls().size(), 3);
}

TEST_F(MailProgramRouteTest, FailedHandOverIsFalseWithAMessage) {
    program.failWith(4);
    MailOutcome outcome{};
    EXPECT_FALSE(send(u"asiakas@example.fi"_s, u"Aihe"_s, u"Teksti"_s, {}, shown(), &outcome));
    EXPECT_EQ(outcome, MailOutcome::NotSent);
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.contains(u"xdg-email"_s));
}

TEST_F(MailProgramRouteTest, RemoteServiceUsesTheSmtpWindow) {
    core::EtaPalvelu = true;
    EXPECT_FALSE(send(u"asiakas@example.fi"_s, u"Aihe"_s, u"Teksti"_s, {}, shown()));
    EXPECT_TRUE(program.calls().isEmpty());
    EXPECT_NE(openWindow(), nullptr);
}

}  // namespace
}  // namespace kx::test
