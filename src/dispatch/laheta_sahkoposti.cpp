#include "dispatch/laheta_sahkoposti.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/mail_settings.h"
#include "dispatch/smtp_send.h"
#include "platform/error.h"
#include "platform/mail/mail_handover.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

QStringList& handedOverFiles() {
    static QStringList files;
    return files;
}

// The mail program may read a handed-over file long after the hand-over, so
// such files stay until the program ends.
void keepUntilShutDown(const QString& path) {
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         &deleteHandedOverFiles);
        connected = true;
    }
    handedOverFiles().append(path);
}

void setOutcome(MailOutcome* outcome, MailOutcome value) {
    if (outcome) *outcome = value;
}

bool viaMailProgram(const QString& recipient, const QString& subject, const QString& body,
                    const QString& attachment, const SahkopostiValinnat& v, MailOutcome* outcome) {
    // The mail program always opens its compose window: the user sends the
    // message there, so a hand-over is never a message sent.
    QStringList passes{recipient};
    if (v.copyAddress && !v.copyAddress->isEmpty()) passes.append(*v.copyAddress);
    for (const QString& to : passes) {
        const platform::mail::HandOverResult r =
            platform::mail::handOverToMailProgram({to, subject, body, attachment});
        if (!r.handedOver) {
            platform::ui::MsgBox(r.error, platform::ui::style::Exclamation);
            setOutcome(outcome, MailOutcome::NotSent);
            return false;
        }
    }
    if (v.attachmentIsOwnFile && !attachment.isEmpty()) keepUntilShutDown(attachment);
    setOutcome(outcome, MailOutcome::HandedOver);
    return true;
}

bool viaSmtpWindow(const QString& recipient, const QString& subject, const QString& body,
                   const QString& attachment, const SahkopostiValinnat& v, MailOutcome* outcome) {
    QPointer<frmSendMail> window = new frmSendMail;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->latausKeskeytetty()) {
        delete window;
        return false;
    }
    window->textTo->setText(recipient);
    window->clearAttachments();
    window->chkTallennaViesti->setChecked(false);
    if (v.copyAddress) window->textCc->setText(*v.copyAddress);
    if (v.sender) window->textFrom->setText(*v.sender);
    if (v.copyToSender) window->cbToSender->setChecked(*v.copyToSender != 0);
    if (v.saveText) window->chkTallennaViesti->setChecked(*v.saveText != 0);
    window->textSubject->setText(subject);
    window->subjectTag = messageKey(subject);
    QString text = body;
    if (!v.keepBody) {
        const QString stored = core::LueTiedostoRajattu(storedMessagePath(window->subjectTag));
        if (!stored.isEmpty()) text = stored;
    }
    window->textBody->setPlainText(text);
    if (v.htmlBody) window->setHtmlPart(*v.htmlBody);
    window->AddAttachment(attachment);
    if (v.attachmentIsOwnFile && !attachment.isEmpty()) window->deleteOnClose(attachment);
    window->Show_SendMail();

    if (!v.showWindow) {
        window->toolbarTag = QString::fromLatin1(frmSendMail::kHiddenMark);
        const bool sent = window->btnSend_Click();
        // A failed unseen send leaves nothing open that nobody can reach;
        // the user has read why it failed.
        if (!sent && window) delete window;
        setOutcome(outcome, sent ? MailOutcome::Sent : MailOutcome::NotSent);
        return sent;
    }
    if (v.modal) {
        // Kept past its closing (a sent message closes it), so that it can
        // still tell whether the message left.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->exec();
        const bool sent = window && window->sent();
        if (window) delete window;
        setOutcome(outcome, sent ? MailOutcome::Sent : MailOutcome::NotSent);
        return sent;
    }
    window->show();
    setOutcome(outcome, MailOutcome::LeftOpen);
    return false;
}

}  // namespace

bool LahetaSahkoposti(QString& recipient, QString& subject, const QString& body,
                      QString& attachment, const SahkopostiValinnat& valinnat,
                      MailOutcome* outcome) {
    setOutcome(outcome, MailOutcome::NotSent);
    try {
        QString option = readSendMailOption();
        if (option.isEmpty()) {
            option = u"2"_s;
            writeSendMailOption(option);
        }
        if (option == u"1" && !core::EtaPalvelu)
            return viaMailProgram(recipient, subject, body, attachment, valinnat, outcome);
        return viaSmtpWindow(recipient, subject, body, attachment, valinnat, outcome);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        setOutcome(outcome, MailOutcome::NotSent);
        return false;
    }
}

void deleteHandedOverFiles() {
    for (const QString& path : handedOverFiles()) QFile::remove(path);
    handedOverFiles().clear();
}

}  // namespace kx::dispatch
