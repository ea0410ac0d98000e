#include "dispatch/mail_openers.h"

#include "dispatch/frm_logo.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/openers.h"

#include <QAction>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

// The mail window the settings command loaded and then shows.
QPointer<frmSendMail>& settingsWindow() {
    static QPointer<frmSendMail> window;
    return window;
}

OpenResult openSendMail(const OpenRequest& request) {
    OpenResult result;
    QPointer<frmSendMail>& window = settingsWindow();
    if (!window) {
        window = new frmSendMail;
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (window->latausKeskeytetty()) {
            delete window;
            result.latausKeskeytetty = true;
            return result;
        }
    }
    if (request.caption) window->setWindowTitle(*request.caption);
    if (request.procedure == u"Show_Settings"_s) {
        // The settings command keeps the window on its settings tab.
        window->Show_Settings();
        window->toolbSettings->setEnabled(false);
    } else if (request.procedure == u"Show_SendMail"_s) {
        window->Show_SendMail();
    }
    switch (request.show) {
        case ShowKind::Load:
        case ShowKind::Run:
            break;
        case ShowKind::Modeless:
            window->show();
            window->raise();
            break;
        case ShowKind::Modal:
            window->exec();
            break;
    }
    return result;
}

void unloadSendMail() {
    if (QPointer<frmSendMail>& window = settingsWindow()) window->close();
}

QPointer<frmLogo>& logoWindow() {
    static QPointer<frmLogo> window;
    return window;
}

OpenResult openLogo(const OpenRequest& request) {
    QPointer<frmLogo>& window = logoWindow();
    if (!window) {
        window = new frmLogo;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (request.caption) window->setWindowTitle(*request.caption);
    if (request.show != ShowKind::Load && request.show != ShowKind::Run) {
        window->show();
        window->raise();
    }
    return {};
}

void unloadLogo() {
    if (QPointer<frmLogo>& window = logoWindow()) window->close();
}

}  // namespace

void registerMailAndLogoOpeners() {
    registerOpener(u"frmSendMail"_s, {openSendMail, unloadSendMail});
    registerOpener(u"frmLogo"_s, {openLogo, unloadLogo});
}

}  // namespace kx::dispatch
