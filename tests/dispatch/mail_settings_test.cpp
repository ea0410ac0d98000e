#include "common/typing.h"
#include "core/settings_texts.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/mail_openers.h"
#include "dispatch/mail_settings.h"
#include "dispatch/smtp_send.h"
#include "mail_fixture.h"
#include "platform/secrets/secrets.h"
#include "shell/app_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::frmSendMail;

class MailSettingsTest : public MailTest {
  protected:
    std::unique_ptr<frmSendMail> open() { return std::make_unique<frmSendMail>(); }
    QString programValue(const QString& key) const {
        return core::LueTiedostoAsetus(programFile(), key);
    }
};

TEST(MailPasswordForm, ThreeDigitsPerCharacterAndBack) {
    const QString key = dispatch::passwordKey();
    EXPECT_EQ(dispatch::PwdCreate(u"abc"_s, key).size(), 9);
    EXPECT_EQ(dispatch::PwdRead(dispatch::PwdCreate(u"Äbc9"_s, key), key), u"Äbc9"_s);
    EXPECT_EQ(dispatch::PwdCreate(QString(), key), QString());
    // A group that is no number is skipped.
    EXPECT_EQ(dispatch::PwdRead(u"x1x"_s + dispatch::PwdCreate(u"q"_s, key), key), u"q"_s);
}

TEST(MailToInt, LeadingNumberWithinBounds) {
    struct Case {
        const char* text;
        int min, max, expected;
    };
    const Case cases[] = {{"1", 0, 1, 1}, {"7", 0, 2, 2}, {"-3", 0, 1, 0}, {"abc", 0, 2, 0},
                          {"1.6", 0, 2, 2}, {"", 0, 1, 0},  {"2x", 0, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(dispatch::ToInt(QString::fromUtf8(c.text), c.min, c.max), c.expected) << c.text;
}

TEST_F(MailSettingsTest, FirstUseSelectsTheRelayWithEmptyServerAndLogin) {
    writeRelay(u"relay.palvelu.fi"_s);
    auto w = open();
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_EQ(w->lstPort->currentText(), u"465"_s);
    EXPECT_TRUE(w->chkSSL->isChecked());
    EXPECT_TRUE(w->chkAuth->isChecked());
    // The file's empty values stand over the presets.
    EXPECT_EQ(w->textServer->text(), QString());
    EXPECT_EQ(w->textUser->text(), QString());
    EXPECT_EQ(w->textPassword->text(), QString());
    EXPECT_EQ(w->Option1[2]->text(),
              u"Lähetys palvelu.fi SMTP -palvelimen kautta (lähettäjä noreply@palvelu.fi)"_s);
}

TEST_F(MailSettingsTest, WithoutARelayItsOptionIsOffAndTheOwnServerSelected) {
    auto w = open();
    EXPECT_FALSE(w->Option1[2]->isEnabled());
    EXPECT_TRUE(w->Option1[0]->isChecked());
}

TEST_F(MailSettingsTest, RoundTripKeepsNoReadablePassword) {
    writeRelay(u"relay.palvelu.fi"_s);
    {
        auto w = open();
        w->Option1[0]->click();
        w->textServer->setText(u"smtp.yritys.fi"_s);
        w->lstPort->setEditText(u"587"_s);
        w->textUser->setText(u"tunnus"_s);
        w->textPassword->setText(u"Salainen-123"_s);
        w->textFrom->setText(u"Yritys Oy <laskutus@yritys.fi>"_s);
        w->cbToSender->setChecked(true);
        w->close();
    }
    EXPECT_EQ(programValue(u"Server"_s), u"0"_s);
    EXPECT_EQ(programValue(u"ServerURL"_s), u"smtp.yritys.fi"_s);
    EXPECT_EQ(programValue(u"Port"_s), u"587"_s);
    EXPECT_EQ(programValue(u"User"_s), u"tunnus"_s);
    EXPECT_EQ(core::LueTiedostoAsetus(companyFile(), u"From"_s), u"Yritys Oy <laskutus@yritys.fi>"_s);
    EXPECT_EQ(core::LueTiedostoAsetus(companyFile(), u"CopyToSender"_s), u"1"_s);
    EXPECT_EQ(dispatch::readSendMailOption(), u"0"_s);
    // Nowhere readable: not in any file, nor in the old stored form.
    EXPECT_TRUE(filesContaining("Salainen-123").isEmpty()) << filesContaining("Salainen-123").join(u' ').toStdString();
    EXPECT_TRUE(filesContaining(dispatch::PwdCreate(u"Salainen-123"_s, dispatch::passwordKey()).toUtf8())
                    .isEmpty());
    EXPECT_TRUE(platform::secrets::isProtected(shell::GetSetting(u"SendMail"_s, u"Password"_s)));
    // The relay's password is never written by the program.
    EXPECT_TRUE(filesContaining("RelaySalainen9").isEmpty());

    auto again = open();
    EXPECT_TRUE(again->Option1[0]->isChecked());
    EXPECT_EQ(again->textServer->text(), u"smtp.yritys.fi"_s);
    EXPECT_EQ(again->lstPort->currentText(), u"587"_s);
    EXPECT_EQ(again->textPassword->text(), u"Salainen-123"_s);
    EXPECT_TRUE(again->cbToSender->isChecked());
}

TEST_F(MailSettingsTest, OldStoredPasswordMovesIntoTheProtectedStoreOnce) {
    const QString old = dispatch::PwdCreate(u"vanha"_s, dispatch::passwordKey());
    writeFileBytes(programFile(), ("Server=0\r\nServerURL=smtp.yritys.fi\r\nPort=587\r\nSsl=1\r\n"
                                   "Auth=1\r\nUser=tunnus\r\nPassword=" + old + "\r\n").toUtf8());
    {
        auto w = open();
        EXPECT_EQ(w->textPassword->text(), u"vanha"_s);
    }
    EXPECT_EQ(programValue(u"Password"_s), QString());
    EXPECT_TRUE(readFileBytes(programFile()).contains("Password=\r\n"));
    EXPECT_TRUE(filesContaining(old.toUtf8()).isEmpty());
    EXPECT_EQ(dispatch::readMailPassword(), u"vanha"_s);
    auto again = open();
    EXPECT_EQ(again->textPassword->text(), u"vanha"_s);
}

TEST_F(MailSettingsTest, OptionPresets) {
    writeRelay(u"relay.palvelu.fi"_s);
    auto w = open();
    w->Option1[0]->click();
    w->textUser->setText(u"oma"_s);
    w->Option1[2]->click();
    EXPECT_EQ(w->textServer->text(), u"relay.palvelu.fi"_s);
    EXPECT_EQ(w->lstPort->currentText(), u"465"_s);
    EXPECT_TRUE(w->fraOptions->isHidden());
    EXPECT_FALSE(w->Frame1->isHidden());
    EXPECT_FALSE(w->textServer->isEnabled());
    // The relay's login is never put into the fields.
    EXPECT_EQ(w->textUser->text(), u"oma"_s);
    EXPECT_NE(w->textPassword->text(), u"RelaySalainen9"_s);
    // Back to the own server: the relay's server goes, the own user stays.
    w->Option1[0]->click();
    EXPECT_EQ(w->textServer->text(), QString());
    EXPECT_EQ(w->textUser->text(), u"oma"_s);
    EXPECT_TRUE(w->textServer->isEnabled());
    // The mail program: both frames hidden; closing writes "1" twice.
    w->Option1[1]->click();
    EXPECT_TRUE(w->Frame1->isHidden());
    EXPECT_TRUE(w->fraOptions->isHidden());
    w->close();
    EXPECT_EQ(programValue(u"Server"_s), u"1"_s);
    EXPECT_EQ(dispatch::readSendMailOption(), u"1"_s);
    EXPECT_TRUE(filesContaining("RelaySalainen9").isEmpty());
    EXPECT_TRUE(filesContaining("relaytunnus").isEmpty());
}

TEST_F(MailSettingsTest, RemoteServiceSavesOnlyTheCompanysKeys) {
    writeRelay(u"relay.palvelu.fi"_s);
    core::EtaPalvelu = true;
    dispatch::writeSendMailOption(u"1"_s);
    auto w = open();
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_FALSE(w->Option1[0]->isEnabled());
    EXPECT_FALSE(w->Option1[1]->isEnabled());
    w->textFrom->setText(u"etä@yritys.fi"_s);
    w->close();
    EXPECT_EQ(core::LueTiedostoAsetus(companyFile(), u"From"_s), u"etä@yritys.fi"_s);
    EXPECT_FALSE(QFile::exists(programFile()));
    EXPECT_EQ(dispatch::readSendMailOption(), u"1"_s);
}

TEST_F(MailSettingsTest, ClosingAfterAnUnseenSendChangesNothing) {
    auto w = open();
    w->toolbarTag = QString::fromLatin1(frmSendMail::kHiddenMark);
    w->textFrom->setText(u"a@b.fi"_s);
    w->close();
    EXPECT_FALSE(QFile::exists(companyFile()));
    EXPECT_FALSE(QFile::exists(programFile()));
    EXPECT_EQ(dispatch::readSendMailOption(), QString());
}

TEST_F(MailSettingsTest, AttachmentsFieldShowsNamesAndClears) {
    auto w = open();
    w->AddAttachment(u"/a/b.pdf"_s);
    w->AddAttachment(u"d.txt"_s);
    w->AddAttachment(QString());
    EXPECT_EQ(w->textAttachments->text(), u"b.pdf, d.txt"_s);
    EXPECT_EQ(w->attachmentList(), (QStringList{QString(), u"/a/b.pdf"_s, u"d.txt"_s}));
    w->clearAttachments();
    EXPECT_EQ(w->textAttachments->text(), QString());
    EXPECT_EQ(w->attachmentList(), QStringList{QString()});
}

TEST_F(MailSettingsTest, TabsAndToolbar) {
    auto w = open();
    w->Show_SendMail();
    EXPECT_TRUE(w->toolbSend->isEnabled());
    EXPECT_FALSE(w->toolbHelp->isVisible());
    w->toolbSettings->trigger();
    EXPECT_EQ(w->toolbSettings->text(), u"Viesti"_s);
    EXPECT_FALSE(w->toolbSend->isEnabled());
    EXPECT_TRUE(w->toolbHelp->isVisible());
    w->toolbSettings->trigger();
    EXPECT_EQ(w->toolbSettings->text(), u"Asetukset"_s);
    w->textTo->setText(u"x"_s);
    w->textTo->setText(QString());
    EXPECT_FALSE(w->toolbSend->isEnabled());
    w->textTo->setText(u"a@b.fi"_s);
    EXPECT_TRUE(w->toolbSend->isEnabled());
    w->chkAuth->setChecked(false);
    EXPECT_FALSE(w->textUser->isEnabled());
    EXPECT_FALSE(w->textPassword->isEnabled());
}

TEST_F(MailSettingsTest, MailSettingsCommandOpensTheSettingsTab) {
    dispatch::registerMailAndLogoOpeners();
    runText(u"Sähköpostiasetukset"_s, u"FUNCTION=EMAILSETTINGS"_s);
    frmSendMail* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmSendMail*>(top); m && m->isVisible()) w = m;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->SSPanel3->isVisible());
    EXPECT_FALSE(w->toolbSettings->isEnabled());
    delete w;
}

// Regression: the settings window took any server name, and the send then
// refused a bare name such as "postipalvelin" (and "localhost", which names
// this machine). The window tells the send's refusal where the name is typed
// and keeps the name it had; "localhost" and names with a dot are taken and
// kept.
TEST_F(MailSettingsTest, TheServerBoxRefusesWhatTheSendRefusesAndTakesLocalhost) {
    dispatch::registerMailAndLogoOpeners();
    const struct {
        const char* typed;
        bool refused;
        const char* stored;
    } cases[] = {{"postipalvelin", true, "smtp.yritys.fi"},
                 {"localhost", false, "localhost"},
                 {"posti", true, "localhost"},
                 {"127.0.0.1", false, "127.0.0.1"}};
    writeFileBytes(programFile(),
                   "Server=0\r\nServerURL=smtp.yritys.fi\r\nPort=25\r\nSsl=0\r\nAuth=0\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts().clear();
        runText(u"Sähköpostiasetukset"_s, u"FUNCTION=EMAILSETTINGS"_s);
        frmSendMail* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmSendMail*>(top); m && m->isVisible()) w = m;
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(activate(*w));
        const QString before = w->textServer->text();
        QTest::mouseClick(w->textServer, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(QString::fromUtf8(c.typed));
        press(Qt::Key_Tab);
        QApplication::processEvents();
        QStringList told;
        for (const auto& m : prompts().shown()) told << m.prompt;
        EXPECT_EQ(told, c.refused ? QStringList{dispatch::smtpServerRefusal()} : QStringList());
        EXPECT_EQ(w->textServer->text(), c.refused ? before : QString::fromUtf8(c.typed));
        w->close();
        delete w;
        EXPECT_EQ(programValue(u"ServerURL"_s), QString::fromUtf8(c.stored));
    }
}

}  // namespace
}  // namespace kx::test
