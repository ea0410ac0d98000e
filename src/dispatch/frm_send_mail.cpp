#include "dispatch/frm_send_mail.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/smtp_send.h"
#include "platform/error.h"
#include "platform/mail/smtp_client.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"
#include "runtime/window_translation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace ui = platform::ui;

namespace {

const QString kPlacementSection = u"[vbSendMailEA]"_s;

// The window's own text in the edition's language: the English edition
// shows the English one, which TranslForm then carries into the user's
// language.
QString say(const QString& finnish, const QString& english) {
    return core::englishEdition() ? english : finnish;
}

QString relayOptionCaption(const RelaySettings& relay) {
    const QString domain = relay.sender.mid(relay.sender.indexOf(u'@') + 1);
    if (core::englishEdition())
        return u"Through the SMTP server of "_s + domain + u" (sender "_s + relay.sender + u')';
    return u"Lähetys "_s + domain + u" SMTP -palvelimen kautta (lähettäjä "_s + relay.sender +
           u')';
}

QLabel* label(const QString& text, QWidget* buddy, const QString& tip = {}) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    if (!tip.isEmpty()) l->setToolTip(tip);
    return l;
}

}  // namespace

frmSendMail::frmSendMail(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmSendMail"_s);
    setWindowTitle(say(u"Sähköpostiviestin lähetys"_s, u"Send e-mail"_s));
    build();
    if (core::englishEdition()) runtime::TranslForm(this);
    try {
        load();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        latausKeskeytetty_ = true;
    }
}

frmSendMail::~frmSendMail() {
    // A window that goes without being closed (its owner is deleted) still
    // leaves nothing of its own behind.
    for (const QString& path : ownFiles_) QFile::remove(path);
}

void frmSendMail::build() {
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this](const QString& key, const QString& caption) {
        QAction* a = Toolbar1->addAction(caption);
        a->setObjectName(key);
        return a;
    };
    toolbSend = add(u"toolbSend"_s, say(u"Lähetä viesti"_s, u"Send message"_s));
    toolbAddAttachment = add(u"toolbAddAttachment"_s, say(u"Lisää liite"_s, u"Add attachment"_s));
    toolbDelAttachments = add(u"toolbDelAttachments"_s, say(u"Poista liitteet"_s, u"Remove attachments"_s));
    toolbSettings = add(u"toolbSettings"_s, say(u"Asetukset"_s, u"Settings"_s));
    toolbHelp = add(u"toolbHelp"_s, say(u"Ohje"_s, u"Help"_s));
    layout->addWidget(Toolbar1);

    tabs_ = new QStackedWidget(this);
    layout->addWidget(tabs_, 1);

    // Message tab.
    SSPanel1 = new QWidget;
    SSPanel1->setObjectName(u"SSPanel1"_s);
    auto* message = new QGridLayout(SSPanel1);
    const auto line = [](const QString& name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    textFrom = line(u"textFrom"_s);
    textFrom->setToolTip(say(u"Sähköpostioitteeseen voit merkitä nimen, esim: Yritys Oy "
                         "<laskutus@yritys.fi>"_s, u"You can put a name before the address, e.g. Company Ltd "
                         "<invoicing@company.com>"_s));
    textTo = line(u"textTo"_s);
    textCc = line(u"textCc"_s);
    textSubject = line(u"textSubject"_s);
    textAttachments = line(u"textAttachments"_s);
    int row = 0;
    message->addWidget(label(say(u"Lähettäjä:"_s, u"From:"_s), textFrom, say(u"Lähettäjän sähköpostiosoite"_s, u"The sender's e-mail address"_s)), row, 0);
    message->addWidget(textFrom, row++, 1);
    message->addWidget(label(say(u"Vastaanottaja:"_s, u"To:"_s), textTo,
                             say(u"Vastaanottajan sähköposti. Jos lähetät monelle, niin käytä "
                             "pilkkua erottimena."_s, u"The recipient's e-mail address. Separate several "
                             "addresses with commas."_s)),
                       row, 0);
    message->addWidget(textTo, row++, 1);
    message->addWidget(label(say(u"Kopio:"_s, u"Cc:"_s), textCc), row, 0);
    message->addWidget(textCc, row++, 1);
    message->addWidget(label(say(u"Aihe:"_s, u"Subject:"_s), textSubject, say(u"Sähköpostin otsikkorivi"_s, u"The subject line of the e-mail"_s)), row, 0);
    message->addWidget(textSubject, row++, 1);
    message->addWidget(label(say(u"Liitteet:"_s, u"Attachments:"_s), textAttachments), row, 0);
    message->addWidget(textAttachments, row++, 1);
    cbToSender = new QCheckBox(say(u"Lähetä kopio lähettäjän sähköpostiin"_s, u"Send a copy to the sender"_s));
    cbToSender->setObjectName(u"cbToSender"_s);
    chkTallennaViesti = new QCheckBox(say(u"Tallenna viesti"_s, u"Save message"_s));
    chkTallennaViesti->setObjectName(u"chkTallennaViesti"_s);
    chkTallennaViesti->setToolTip(
        say(u"Tallenna ja tuo teksti viestikenttään seuraavalla kerralla."_s, u"Save the text and bring it to the message next time."_s));
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbToSender);
    checks->addWidget(chkTallennaViesti);
    checks->addStretch();
    message->addLayout(checks, row++, 1);
    textBody = new QPlainTextEdit;
    textBody->setObjectName(u"textBody"_s);
    message->addWidget(textBody, row++, 0, 1, 2);
    message->setRowStretch(row - 1, 1);
    tabs_->addWidget(SSPanel1);

    // Settings tab.
    SSPanel3 = new QWidget;
    SSPanel3->setObjectName(u"SSPanel3"_s);
    auto* settings = new QVBoxLayout(SSPanel3);
    auto* how = new QGroupBox(say(u"Sähköposti lähetetään seuraavasti:"_s, u"E-mail is sent:"_s));
    auto* howLayout = new QVBoxLayout(how);
    relay_ = relaySettings();
    Option1[0] = new QRadioButton(say(u"Käyttäjän määrittelemän SMTP -palvelimen kautta"_s, u"Through the SMTP server the user sets"_s));
    Option1[1] = new QRadioButton(say(u"Lähetys muulla ohjelmalla, esim. MS Mail tai Thunderbird"_s, u"With another program, e.g. MS Mail or Thunderbird"_s));
    Option1[1]->setToolTip(
        say(u"Ulkoista sähköpostiohjelmaa käytettäessä asetukset tehdään ko. ohjelmassa"_s, u"With another e-mail program, the settings are made in that program"_s));
    Option1[2] = new QRadioButton(relayOptionCaption(relay_));
    Option1[2]->setToolTip(
        core::englishEdition()
            ? u"The message is sent from the address "_s + relay_.sender +
                  u"; replies go to the address in From."_s
            : u"Viesti lähetetään lähettäjän osoitteella "_s + relay_.sender +
                  u"; vastaukset tulevat Lähettäjä-kentän osoitteeseen."_s);
    for (int i = 0; i < 3; ++i) {
        Option1[i]->setObjectName(u"Option1_%1"_s.arg(i));
        howLayout->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    }
    // Without a relay of the deployment there is nothing to send through.
    Option1[2]->setEnabled(relay_.configured());
    settings->addWidget(how);

    auto* general = new QFormLayout;
    lstProtocol = new QComboBox;
    lstProtocol->setObjectName(u"lstProtocol"_s);
    lstProtocol->addItem(u"SMTP"_s);
    lstCharset = new QComboBox;
    lstCharset->setObjectName(u"lstCharset"_s);
    for (const CharsetEntry& c : kCharsets)
        lstCharset->addItem(say(QString::fromUtf8(c.caption), QString::fromUtf8(c.englishCaption)));
    general->addRow(say(u"Protokolla"_s, u"Protocol"_s), lstProtocol);
    general->addRow(say(u"Merkistö"_s, u"Character set"_s), lstCharset);
    settings->addLayout(general);

    Frame1 = new QGroupBox(say(u"Lähtevän postin (SMTP) -palvelin"_s, u"Outgoing mail (SMTP) server"_s));
    Frame1->setObjectName(u"Frame1"_s);
    auto* serverLayout = new QFormLayout(Frame1);
    textServer = line(u"textServer"_s);
    connect(textServer, &QLineEdit::editingFinished, this, [this] { serverLeft(); });
    textServer->setToolTip(say(u"Palvelimen osoite, esim: smtp.yritys.fi"_s, u"The server's address, e.g. smtp.company.com"_s));
    lstPort = new QComboBox;
    lstPort->setObjectName(u"lstPort"_s);
    lstPort->setEditable(true);
    lstPort->addItems({u"25"_s, u"587"_s, u"465"_s});
    lstPort->setEditText(u"465"_s);
    lstPort->setToolTip(say(u"Salaamaton=Portti 25, SSL=Portti 465, TLS=Portti 587"_s, u"Unencrypted = port 25, SSL = port 465, TLS = port 587"_s));
    chkSSL = new QCheckBox(say(u"Yhteyden suojaus (SSL)"_s, u"Secure connection (SSL)"_s));
    chkSSL->setObjectName(u"chkSSL"_s);
    serverLayout->addRow(say(u"SMTP palvelimen osoite:"_s, u"SMTP server address:"_s), textServer);
    serverLayout->addRow(say(u"Portti:"_s, u"Port:"_s), lstPort);
    serverLayout->addRow(QString(), chkSSL);
    settings->addWidget(Frame1);

    fraOptions = new QGroupBox(say(u"Kirjautuminen SMTP -palvelimelle"_s, u"Logging in to the SMTP server"_s));
    fraOptions->setObjectName(u"fraOptions"_s);
    auto* loginLayout = new QFormLayout(fraOptions);
    chkAuth = new QCheckBox(say(u"Kirjautuminen tunnuksella ja salasanalla"_s, u"Log in with a user name and password"_s));
    chkAuth->setObjectName(u"chkAuth"_s);
    textUser = line(u"textUser"_s);
    textPassword = line(u"textPassword"_s);
    textPassword->setEchoMode(QLineEdit::Password);
    loginLayout->addRow(QString(), chkAuth);
    loginLayout->addRow(say(u"Tunnus"_s, u"User name"_s), textUser);
    loginLayout->addRow(say(u"Salasana"_s, u"Password"_s), textPassword);
    settings->addWidget(fraOptions);
    settings->addStretch();
    tabs_->addWidget(SSPanel3);

    connect(toolbSend, &QAction::triggered, this, [this] { btnSend_Click(); });
    connect(toolbAddAttachment, &QAction::triggered, this, [this] {
        AddAttachment(runtime::ValitseKansioTaiTiedosto(QString(), runtime::OpenFileChoice, QString()));
    });
    connect(toolbDelAttachments, &QAction::triggered, this, [this] { clearAttachments(); });
    connect(toolbSettings, &QAction::triggered, this, [this] { settingsClicked(); });
    connect(toolbHelp, &QAction::triggered, this, [this] { helpClicked(); });
    for (QLineEdit* e : {textTo, textCc, textAttachments})
        connect(e, &QLineEdit::textChanged, this, [this] { updateSendButton(); });
    connect(textBody, &QPlainTextEdit::textChanged, this, [this] { updateSendButton(); });
    connect(chkAuth, &QCheckBox::toggled, this, [this] { authToggled(); });
    resize(640, 520);
}

void frmSendMail::load() {
    const QString fresh = platform::mail::SmtpClient::defaultCharset();
    int charset = 0;
    for (int i = 0; i < int(std::size(kCharsets)); ++i)
        if (fresh.compare(QString::fromUtf8(kCharsets[i].name), Qt::CaseInsensitive) == 0)
            charset = i;
    lstCharset->setCurrentIndex(charset);
    clearAttachments();
    core::LueIkkunanSijainti(kPlacementSection, this);

    MailSettings s;
    readCompanyMailSettings(s);
    textFrom->setText(s.from);
    cbToSender->setChecked(s.copyToSender != 0);
    chkTallennaViesti->setChecked(s.saveMessageText != 0);

    if (core::EtaPalvelu) {
        lstPort->setEditText(u"465"_s);
        chkAuth->setChecked(true);
        chkSSL->setChecked(true);
        selectOption(relay_.configured() ? kOptionRelay : kOptionOwnServer);
        optionClicked(selectedOption());
        Option1[0]->setEnabled(!relay_.configured());
        Option1[1]->setEnabled(false);
        return;
    }
    readProgramMailSettings(s);
    int option = s.option;
    if (option == kOptionRelay && !relay_.configured()) option = kOptionOwnServer;
    selectOption(option);
    // The file's values stand, even empty ones: the frames follow the option.
    controlsFromSettings(s);
    authToggled();
}

int frmSendMail::selectedOption() const {
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) return i;
    return kOptionOwnServer;
}

void frmSendMail::selectOption(int option) {
    Option1[option]->setChecked(true);
    showOptionFrames(option);
}

void frmSendMail::showOptionFrames(int option) {
    Frame1->setVisible(option != kOptionMailProgram);
    fraOptions->setVisible(option == kOptionOwnServer);
    const bool own = option == kOptionOwnServer;
    textServer->setEnabled(own);
    lstPort->setEnabled(own);
    chkSSL->setEnabled(own);
}

void frmSendMail::optionClicked(int option) {
    MailSettings s = settingsFromControls();
    applyOptionPresets(s, option, relay_);
    controlsFromSettings(s);
    showOptionFrames(option);
    authToggled();
}

MailSettings frmSendMail::settingsFromControls() const {
    MailSettings s;
    s.from = textFrom->text();
    s.copyToSender = cbToSender->isChecked() ? 1 : 0;
    s.saveMessageText = chkTallennaViesti->isChecked() ? 1 : 0;
    s.option = selectedOption();
    s.server = textServer->text().trimmed().isEmpty() || smtpServerTaken(textServer->text())
                   ? textServer->text()
                   : takenServer_;
    s.port = lstPort->currentText();
    s.ssl = chkSSL->isChecked() ? 1 : 0;
    s.auth = chkAuth->isChecked() ? 1 : 0;
    s.user = textUser->text();
    s.password = textPassword->text();
    return s;
}

void frmSendMail::serverLeft() {
    const QString typed = textServer->text();
    if (typed.trimmed().isEmpty() || smtpServerTaken(typed)) {
        takenServer_ = typed;
        return;
    }
    if (tellingServer_) return;
    // The send's own refusal, told where the name is typed; the box takes
    // back the name it held.
    tellingServer_ = true;
    ui::MsgBox(smtpServerRefusal(), ui::style::Information);
    tellingServer_ = false;
    textServer->setText(takenServer_);
    if (textServer->isVisible() && textServer->isEnabled()) {
        textServer->setFocus(Qt::OtherFocusReason);
        textServer->selectAll();
    }
}

void frmSendMail::controlsFromSettings(const MailSettings& s) {
    takenServer_ = s.server;
    textServer->setText(s.server);
    lstPort->setEditText(s.port);
    chkSSL->setChecked(s.ssl != 0);
    chkAuth->setChecked(s.auth != 0);
    textUser->setText(s.user);
    textPassword->setText(s.password);
}

QString frmSendMail::charsetName() const {
    const int i = lstCharset->currentIndex();
    return QString::fromUtf8(kCharsets[i >= 0 && i < int(std::size(kCharsets)) ? i : 0].name);
}

void frmSendMail::AddAttachment(const QString& path) {
    if (path.isEmpty()) return;
    attachments_.append(path);
    const QString name = core::TiedostonimiPolusta(path);
    const QString shown = textAttachments->text();
    textAttachments->setText(shown.isEmpty() ? name : core::SiistiTeksti(shown + u", "_s + name));
}

void frmSendMail::clearAttachments() {
    attachments_ = QStringList{QString()};
    textAttachments->clear();
}

void frmSendMail::Show_SendMail() {
    tabs_->setCurrentWidget(SSPanel1);
    toolbSend->setEnabled(true);
    toolbAddAttachment->setEnabled(true);
    toolbDelAttachments->setEnabled(true);
    toolbHelp->setVisible(false);
    if (core::EtaPalvelu) toolbSettings->setVisible(false);
}

void frmSendMail::Show_Settings() {
    tabs_->setCurrentWidget(SSPanel3);
    toolbSend->setEnabled(false);
    toolbAddAttachment->setEnabled(false);
    toolbDelAttachments->setEnabled(false);
    if (core::EtaPalvelu) {
        toolbSettings->setEnabled(false);
        toolbHelp->setVisible(false);
    } else {
        toolbHelp->setVisible(true);
    }
}

void frmSendMail::settingsClicked() {
    if (tabs_->currentWidget() == SSPanel1) {
        Show_Settings();
        toolbSettings->setText(say(u"Viesti"_s, u"Message"_s));
    } else {
        Show_SendMail();
        toolbSettings->setText(say(u"Asetukset"_s, u"Settings"_s));
    }
}

void frmSendMail::helpClicked() {
    const QStringList lines{
        say(u"Yleisiä SMTP -palvelinasetuksia"_s, u"Common SMTP server settings"_s),
        say(u"Suojaamaton - portti 25, 26 tai 587"_s, u"Unencrypted - port 25, 26 or 587"_s),
        say(u"Salattu SSL - portti 465"_s, u"Encrypted SSL - port 465"_s),
        say(u"Salattu TLS - portti 587"_s, u"Encrypted TLS - port 587"_s),
        QString(),
        say(u"Operaattoreiden SMTP-palvelimien asetuksia"_s, u"Settings of the operators' SMTP servers"_s),
        u"Gmail smtp.gmail.com SSL 465"_s,
        u"Gmail smtp.gmail.com StartTLS 587"_s,
        QString(),
        u"Outlook smtp-mail.outlook.com StartTLS 587"_s,
        u"Hotmail smtp.live.com SSL 465"_s,
        QString(),
        u"Office365 smtp.office365.com StartTLS 587"_s,
        QString(),
        u"Telia mail.inet.fi SSL 465"_s,
        u"Elisa smtp.elisa.fi SSL 465"_s,
        u"DNA smtp.dnainternet.net SSL 465"_s,
    };
    ui::MsgBox(lines.join(u"\r\n"_s) + u"\r\n"_s, ui::style::Information);
}

void frmSendMail::updateSendButton() { toolbSend->setEnabled(!textTo->text().isEmpty()); }

void frmSendMail::authToggled() {
    const bool on = chkAuth->isChecked();
    for (QLineEdit* e : {textUser, textPassword}) {
        e->setEnabled(on);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(on ? QPalette::Active : QPalette::Disabled,
                                                   on ? QPalette::Base : QPalette::Window));
        e->setPalette(p);
    }
}

void frmSendMail::setHtmlPart(const QString& html) {
    htmlPart_ = html;
    htmlPlain_ = textBody->toPlainText();
}

bool frmSendMail::btnSend_Click() {
    MailForm f;
    f.server = textServer->text();
    f.port = lstPort->currentText();
    f.protocol = std::max(lstProtocol->currentIndex(), 0);
    f.ssl = chkSSL->isChecked();
    f.auth = chkAuth->isChecked();
    f.user = textUser->text();
    f.password = textPassword->text();
    f.charset = charsetName();
    f.from = textFrom->text();
    f.to = textTo->text();
    f.cc = textCc->text();
    f.subject = textSubject->text();
    f.subjectKey = subjectTag;
    f.body = textBody->toPlainText();
    if (!htmlPart_.isEmpty() && f.body == htmlPlain_) f.htmlPart = htmlPart_;
    f.attachments = attachments_.mid(1);
    f.copyToSender = cbToSender->isChecked();
    f.saveText = chkTallennaViesti->isChecked();

    Toolbar1->setEnabled(false);
    const bool ok = sendMailForm(f, relay_, core::EtaPalvelu);
    Toolbar1->setEnabled(true);
    if (!ok) return false;
    sent_ = true;
    toolbSend->setEnabled(false);
    if (toolbarTag != QLatin1StringView(kHiddenMark))
        ui::MsgBox(say(u"Viesti lähetetty!"_s, u"Message sent!"_s), ui::style::Information);
    close();
    return true;
}

void frmSendMail::save() {
    if (saved_) return;
    saved_ = true;
    if (toolbarTag == QLatin1StringView(kHiddenMark)) return;
    core::TallennaIkkunanSijainti(kPlacementSection, this);
    const MailSettings s = settingsFromControls();
    writeCompanyMailSettings(s);
    if (core::EtaPalvelu) return;
    writeProgramMailSettings(s);
}

void frmSendMail::closeEvent(QCloseEvent* event) {
    try {
        save();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    for (const QString& path : ownFiles_) QFile::remove(path);
    ownFiles_.clear();
    QDialog::closeEvent(event);
}

}  // namespace kx::dispatch
