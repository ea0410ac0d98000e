#pragma once

// "Sähköpostiviestin lähetys": composes one message and sends it through the
// SMTP server, and keeps the mail settings. Two tabs, one shown at a time:
// the message and the settings, switched from the toolbar.

#include "dispatch/mail_settings.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace kx::dispatch {

class frmSendMail : public QDialog {
    Q_OBJECT
  public:
    explicit frmSendMail(QWidget* parent = nullptr);
    ~frmSendMail() override;

    // The hidden mark of the toolbar while a caller drives the window unseen.
    static constexpr const char* kHiddenMark = "MailWindowHidden";

    void AddAttachment(const QString& path);
    void clearAttachments();
    void Show_SendMail();
    void Show_Settings();
    // Sends the message; True when the server accepted it. A sent message
    // closes the window.
    bool btnSend_Click();

    // The files to attach, position 0 the empty entry that is never sent.
    QStringList attachmentList() const { return attachments_; }
    // Files that are the window's own (made for this message): they are
    // deleted when the window closes, sent or not.
    void deleteOnClose(const QString& path) { ownFiles_.append(path); }
    // True once a message of this window has left.
    bool sent() const { return sent_; }
    // An HTML body of the caller's own: it goes as the HTML part as long as
    // the message text is left as the window was given it.
    void setHtmlPart(const QString& html);
    bool latausKeskeytetty() const { return latausKeskeytetty_; }
    // The sending option selected on the settings tab.
    int selectedOption() const;
    void selectOption(int option);

    QString toolbarTag;  // the tag of Toolbar1
    QString subjectTag;  // the tag of textSubject: the message key

    // Toolbar and its buttons, by key.
    QToolBar* Toolbar1 = nullptr;
    QAction* toolbSend = nullptr;
    QAction* toolbAddAttachment = nullptr;
    QAction* toolbDelAttachments = nullptr;
    QAction* toolbSettings = nullptr;
    QAction* toolbHelp = nullptr;

    // Message tab.
    QWidget* SSPanel1 = nullptr;
    QLineEdit* textFrom = nullptr;
    QLineEdit* textTo = nullptr;
    QLineEdit* textCc = nullptr;
    QLineEdit* textSubject = nullptr;
    QLineEdit* textAttachments = nullptr;
    QCheckBox* cbToSender = nullptr;
    QCheckBox* chkTallennaViesti = nullptr;
    QPlainTextEdit* textBody = nullptr;

    // Settings tab.
    QWidget* SSPanel3 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QComboBox* lstProtocol = nullptr;
    QComboBox* lstCharset = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* textServer = nullptr;
    QComboBox* lstPort = nullptr;
    QCheckBox* chkSSL = nullptr;
    QGroupBox* fraOptions = nullptr;
    QCheckBox* chkAuth = nullptr;
    QLineEdit* textUser = nullptr;
    QLineEdit* textPassword = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void load();
    void save();
    void showOptionFrames(int option);
    void optionClicked(int option);
    void updateSendButton();
    void authToggled();
    void settingsClicked();
    void helpClicked();
    MailSettings settingsFromControls() const;
    void controlsFromSettings(const MailSettings& s);
    QString charsetName() const;

    QStackedWidget* tabs_ = nullptr;
    QStringList attachments_{QString()};
    QStringList ownFiles_;
    QString htmlPart_, htmlPlain_;
    RelaySettings relay_;
    bool sent_ = false;
    bool saved_ = false;
    // The server name the box last held that the send takes (or the one
    // loaded): a name the send would refuse is told at the box and gives
    // way to it, and is never kept.
    QString takenServer_;
    bool tellingServer_ = false;
    void serverLeft();
    bool latausKeskeytetty_ = false;
};

// The two character sets the window offers: caption and charset name.
struct CharsetEntry {
    const char* caption;
    const char* englishCaption;
    const char* name;
};
inline constexpr CharsetEntry kCharsets[] = {
    {"Yleinen merkistö UTF-8", "Unicode UTF-8", "utf-8"},
    {"Länsieurooppalainen Windows-1252", "Western European Windows-1252", "Windows-1252"},
};

}  // namespace kx::dispatch
