#include "shell/command_dispatch.h"

#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

void showUndefinedAction() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (core::englishEdition())
        platform::ui::MsgBox(core::TranslText(u"The selected action is undefined."_s),
                             platform::ui::style::Information);
    else
        platform::ui::MsgBox(u"Toimintaa ei ole määritelty."_s, platform::ui::style::Information);
}

void SuoritaToiminto(const CommandArguments& arguments) {
    if (const auto& dispatcher = shellHooks().dispatcher) {
        dispatcher(arguments);
        return;
    }
    showUndefinedAction();
}

void SuoritaToiminto(const QString& otsikko) {
    CommandArguments arguments;
    arguments.otsikko = otsikko;
    SuoritaToiminto(arguments);
}

}  // namespace kx::shell
