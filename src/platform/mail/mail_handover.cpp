#include "platform/mail/mail_handover.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx::platform::mail {

namespace {

// How long the hand-over may take before it counts as done: the desktop's
// tool normally ends as soon as the mail program has the message, but some
// mail programs keep it waiting while their window is open.
constexpr int kFinishMilliseconds = 60000;

}  // namespace

QString mailProgram() { return u"xdg-email"_s; }

HandOverResult handOverToMailProgram(const HandOverMessage& message) {
    HandOverResult result;
    const QString recipient = message.recipient.trimmed();
    // An address is the last argument; one that looks like an option would
    // be read as one.
    if (recipient.startsWith(u'-')) {
        result.error = editionText("Vastaanottajan osoite on virheellinen: ",
                                   "The recipient address is invalid: ") +
                       recipient;
        return result;
    }
    const QString program = QStandardPaths::findExecutable(mailProgram());
    if (program.isEmpty()) {
        result.error = editionText("Sähköpostiohjelmaa ei voi käynnistää: ohjelmaa ",
                                   "The mail program cannot be started: ") +
                       mailProgram() + editionText(" ei löydy.", " was not found.");
        return result;
    }
    QStringList arguments{u"--utf8"_s};
    if (!message.subject.isEmpty()) arguments << u"--subject"_s << message.subject;
    if (!message.body.isEmpty()) arguments << u"--body"_s << message.body;
    if (!message.attachment.isEmpty()) {
        if (!QFileInfo(message.attachment).isFile()) {
            result.error =
                editionText("Liitetiedostoa ei löydy: ", "The attachment was not found: ") +
                message.attachment;
            return result;
        }
        arguments << u"--attach"_s << message.attachment;
    }
    if (!recipient.isEmpty()) arguments << recipient;

    // Parented to the application so that a mail program that keeps the
    // tool waiting is left running when the wait below ends.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->start();
    if (!process->waitForStarted()) {
        result.error = editionText("Sähköpostiohjelmaa ei voi käynnistää: ",
                                   "The mail program cannot be started: ") +
                       process->errorString();
        delete process;
        return result;
    }
    if (!process->waitForFinished(kFinishMilliseconds)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        result.handedOver = true;
        return result;
    }
    const int code = process->exitCode();
    const bool normal = process->exitStatus() == QProcess::NormalExit;
    const QString errors = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    delete process;
    if (normal && code == 0) {
        result.handedOver = true;
        return result;
    }
    result.error = editionText("Viestiä ei voitu siirtää sähköpostiohjelmaan (",
                               "The message could not be handed to the mail program (") +
                   mailProgram() + u", "_s + editionText("virhekoodi ", "error code ") +
                   QString::number(code) + u')';
    if (!errors.isEmpty()) result.error += u": "_s + errors;
    result.error += u'.';
    return result;
}

}  // namespace kx::platform::mail
