#include "dispatch/command_call.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "platform/ui/prompt.h"
#include "shell/window_services.h"

#include <QCursor>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace style = platform::ui::style;

CommandCall::CommandCall(shell::CommandArguments args) : arguments(std::move(args)) {}

CommandValues CommandCall::values() const {
    CommandValues v;
    v.otsikko = otsikko;
    v.toimintokomento = toimintokomento;
    v.funktio = classification.funktio;
    v.komentosana = classification.komentosana;
    v.nayttonimi = nayttonimi;
    v.kaannaTekstit = classification.kaannaTekstit;
    v.arguments = arguments;
    return v;
}

QString CommandCall::shownCaption() const {
    if (!nayttonimi.isEmpty()) return nayttonimi;
    QString caption = otsikko;
    caption.remove(u'&');
    return core::englishEdition() ? core::TranslText(caption) : caption;
}

void CommandCall::step(const std::function<void()>& body) {
    if (core::runStep(body) == core::StepResult::Abandoned) throw EndCommand{true};
}

bool CommandCall::test(const std::function<bool()>& condition) {
    bool holds = true;
    step([&] { holds = condition(); });
    return holds;
}

OpenRequest CommandCall::request(const QString& target, ShowKind show) const {
    OpenRequest r;
    r.target = target;
    r.show = show;
    r.command = values();
    return r;
}

OpenResult CommandCall::open(const OpenRequest& request) {
    const Opener* opener = findOpener(request.target);
    if (!opener) {
        showNotBuilt(shownCaption(), request.target);
        end();
    }
    // Taken as a copy: the window may register or replace openers while it
    // is shown.
    const auto run = opener->open;
    OpenResult result;
    step([&] {
        result = run(request);
        if (result.latausKeskeytetty) LatausKeskeytetty = true;
    });
    return result;
}

OpenResult CommandCall::open(const QString& target, ShowKind show) {
    return open(request(target, show));
}

void CommandCall::unload(const QString& target) {
    const Opener* opener = findOpener(target);
    if (!opener || !opener->unload) return;
    const auto run = opener->unload;
    step([&] { run(); });
}

void CommandCall::closeDataWindows() {
    bool closed = false;
    step([&] { closed = shell::SuljeTietoikkunat(); });
    if (!closed) {
        restoreDefaultPointer();
        end();
    }
}

void CommandCall::end() { throw EndCommand{false}; }

void showNotBuilt(const QString& caption, const QString& target) {
    restoreDefaultPointer();
    if (core::englishEdition())
        platform::ui::MsgBox(caption + u"\n\n"_s +
                                 u"This part of the program is not built yet: "
                                 "the window or routine "_s +
                                 target + u" is missing."_s,
                             style::Information);
    else
        platform::ui::MsgBox(caption + u"\n\n"_s +
                                 u"Tätä ohjelman osaa ei ole vielä rakennettu: ikkuna tai "
                                 "toiminto "_s +
                                 target + u" puuttuu."_s,
                             style::Information);
}

void showUndefinedCommand() {
    restoreDefaultPointer();
    if (core::englishEdition())
        core::TranslMsgBox(u"Undefined action."_s, style::Information);
    else
        platform::ui::MsgBox(u"Toimintaa ei ole määritelty."_s, style::Information);
    restoreDefaultPointer();
}

void showWaitPointer() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void restoreDefaultPointer() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace kx::dispatch
