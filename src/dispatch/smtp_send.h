#pragma once

// The send of the SMTP mail window: the checks of its fields and settings,
// the stored message text, and one message for the SMTP client. The window
// gathers its fields into MailForm and shows the outcome; every message box
// goes through the prompt service.

#include "dispatch/mail_settings.h"

#include <QString>
#include <QStringList>

namespace kx::dispatch {

struct MailForm {
    // Settings tab.
    QString server;
    QString port;
    int protocol = 0;
    bool ssl = true;
    bool auth = true;
    QString user;
    QString password;
    QString charset = QStringLiteral("utf-8");
    // Message tab.
    QString from;
    QString to;
    QString cc;
    QString subject;
    QString subjectKey;  // the message key the text is stored under
    QString body;
    QString htmlPart;  // the HTML part instead of the body's own; empty: made from body
    QStringList attachments;  // full paths
    bool copyToSender = false;
    bool saveText = false;
};

// Whether the send takes the text as its outgoing server: a name with a dot
// (smtp.yritys.fi, 127.0.0.1) or "localhost", the local host's own name. A
// bare host name of another kind, or no name, is refused with
// smtpServerRefusal(); the settings window refuses at its box what the send
// would refuse.
bool smtpServerTaken(const QString& server);
QString smtpServerRefusal();

// Checks, stores the text when asked, builds and sends the message. True
// when the server accepted it; every refusal has shown its message. An
// invalid copy is named and left out (form.cc is emptied) and the send goes
// on. remote: the login check is the service's own.
bool sendMailForm(MailForm& form, const RelaySettings& relay, bool remote);

// The HTML body of a message text: & < and > escaped, CR LF paragraphs,
// LF line breaks.
QString htmlBody(const QString& text);

// The display name and the address of a sender text such as
// "Yritys Oy <laskutus@yritys.fi>".
void fnParseAddr(const QString& source, QString& name, QString& address);
// Removes from both ends of text every character that occurs in set.
void fnTrim(QString& text, const QString& set);

// The key a subject's stored message text is kept under: its first five
// characters, trimmed, in lower case (a "/" or "\" becomes "_", so that a
// subject cannot name another folder).
QString messageKey(const QString& subject);
// "email_message_" + key + the company's ".txt" name, in the working folder.
QString storedMessagePath(const QString& key);

}  // namespace kx::dispatch
