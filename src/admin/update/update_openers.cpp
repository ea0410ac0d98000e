#include "admin/update/update_openers.h"

#include "admin/update/frmUpdate.h"
#include "admin/update/update_rules.h"
#include "dispatch/openers.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"
#include "shell/shell_hooks.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

namespace {

QPointer<frmUpdate>& instance() {
    static QPointer<frmUpdate> window;
    return window;
}

dispatch::OpenResult openUpdate(const dispatch::OpenRequest& request) {
    QPointer<frmUpdate>& window = instance();
    if (!window) {
        window = new frmUpdate(shell::MDIForm1::instance());
        window->Form_Load();
    }
    if (request.tag) window->setTag(*request.tag);
    dispatch::OpenResult result{window->update().token()};
    switch (request.show) {
        case dispatch::ShowKind::Modal:
            window->exec();
            delete window.data();
            break;
        case dispatch::ShowKind::Modeless:
            window->show();
            window->raise();
            break;
        case dispatch::ShowKind::Load:
        case dispatch::ShowKind::Run:
            break;
    }
    return result;
}

void unloadUpdate() {
    if (QPointer<frmUpdate>& window = instance()) {
        window->close();
        delete window.data();
    }
}

}  // namespace

void runShutdownUpdateCheck() {
    frmUpdate window;
    window.Form_Load();
    window.cmdCheckUpdates_Click();
    if (window.update().token() != QString::fromLatin1(kTokenNewVersion)) return;
    const int answer = platform::ui::MsgBox(
        u"Ohjelmasta on saatavana uusi versio "_s + window.update().offeredVersion() +
            u"."_s + u"\n\n"_s + u"Asennetaanko päivitys nyt?"_s,
        platform::ui::style::YesNo + platform::ui::style::Question,
        u"Kalvento ohjelmien päivitys"_s);
    if (answer != platform::ui::answer::Yes) return;
    window.show();
    window.cmdInstallUpdates_Click();
}

void registerUpdateWindow() {
    dispatch::registerOpener(QStringLiteral("frmUpdate"), {openUpdate, unloadUpdate});
    shell::shellHooks().updateCheck = runShutdownUpdateCheck;
}

}  // namespace kx::admin::update
