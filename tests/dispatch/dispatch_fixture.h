#pragma once

// What the dispatcher tests stand on: the shell's temporary world with
// scripted answers, a working folder that is also the current folder, a
// menu text, and openers that record what the commands asked of them.

#include "core/database_checks.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "shell/shell_fixture.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace kx::test {

class DispatchTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        dispatch::resetOpeners();
        dispatch::resetHandover();
        core::setEdition(QStringLiteral("FI"));
        core::OhjelmaKoodi = QStringLiteral("LASKU");
        folder = workingFolder(QStringLiteral("MYYNTI"));
        core::TyoKansio = folder;
        QDir::setCurrent(folder);
    }
    void TearDown() override {
        dispatch::resetOpeners();
        dispatch::resetHandover();
        core::setStructureUpdate({});
        ShellTest::TearDown();
    }

    // Records every request to the targets, in order, as one line each:
    // the target, the show kind and what the request set.
    void record(const QStringList& targets) {
        for (const QString& target : targets) {
            dispatch::Opener opener;
            opener.open = [this](const dispatch::OpenRequest& r) {
                opened << describe(r);
                if (const auto hook = onOpen.value(r.target)) return hook(r);
                return dispatch::OpenResult{};
            };
            opener.unload = [this, target] { opened << QStringLiteral("unload ") + target; };
            dispatch::registerOpener(target, opener);
        }
    }

    static QString describe(const dispatch::OpenRequest& r) {
        static const char* const kinds[] = {"Modeless", "Modal", "Load", "Run"};
        QString line = r.target + u' ' + QLatin1StringView(kinds[int(r.show)]);
        const auto add = [&line](const char* key, const std::optional<QString>& value) {
            if (value) line += u' ' + QLatin1StringView(key) + u'=' + *value;
        };
        add("caption", r.caption);
        add("tag", r.tag);
        add("button", r.buttonCaption);
        add("init", r.initForm);
        add("procedure", r.procedure);
        if (r.tab) line += QStringLiteral(" tab=%1").arg(*r.tab);
        if (r.formChoice) line += QStringLiteral(" choice=%1").arg(*r.formChoice);
        if (!r.argument.isEmpty()) line += QStringLiteral(" arg=") + r.argument;
        if (r.modal) line += QStringLiteral(" modal=%1").arg(*r.modal);
        add("criterion", r.criterion);
        return line;
    }

    // The menu text the commands are looked up in.
    static void useMenuText(const QString& text) { shell::ValikkoTeksti = text; }

    // Runs a command as a menu item does: the caption and its menu line.
    static void click(const QString& caption) {
        shell::CommandArguments a;
        a.otsikko = caption;
        a.menuKey = caption;
        dispatch::SuoritaToiminto(a);
    }
    static void runText(const QString& caption, const QString& commandText) {
        shell::CommandArguments a;
        a.otsikko = caption;
        a.commandText = commandText;
        dispatch::SuoritaToiminto(a);
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& shown : const_cast<DispatchTest*>(this)->prompts().shown())
            texts << shown.prompt;
        return texts;
    }

    QString folder;
    QStringList opened;
    // What a recorded target answers (default: an empty result).
    QMap<QString, std::function<dispatch::OpenResult(const dispatch::OpenRequest&)>> onOpen;
};

}  // namespace kx::test
