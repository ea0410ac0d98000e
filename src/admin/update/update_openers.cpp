#include "admin/update/update_openers.h"

#include "admin/modal_window_opener.h"
#include "admin/update/frmUpdate.h"
#include "admin/update/update_rules.h"
#include "platform/ui/prompt.h"
#include "shell/shell_hooks.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

void runShutdownUpdateCheck() {
    frmUpdate window;
    window.Form_Load();
    window.cmdCheckUpdates_Click();
    if (window.update().token() != QString::fromLatin1(kTokenNewVersion)) return;
    const int answer = platform::ui::MsgBox(
        u"Ohjelmasta on saatavana uusi versio "_s + window.update().offeredVersion() + u"."_s +
            u"\n\n"_s + u"Asennetaanko päivitys nyt?"_s,
        platform::ui::style::YesNo + platform::ui::style::Question,
        u"Kalvento ohjelmien päivitys"_s);
    if (answer != platform::ui::answer::Yes) return;
    window.show();
    window.cmdInstallUpdates_Click();
}

void registerUpdateWindow() {
    static QPointer<frmUpdate> window;
    dispatch::registerOpener(
        QStringLiteral("frmUpdate"),
        modalWindowOpener<frmUpdate>(window, [](frmUpdate& w) { return w.update().token(); }));
    shell::shellHooks().updateCheck = runShutdownUpdateCheck;
}

}  // namespace kx::admin::update
