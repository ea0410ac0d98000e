#include "shell/shutdown.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "runtime/server_login.h"
#include "shell/MDIForm1.h"
#include "shell/app_settings.h"
#include "shell/program_kinds.h"
#include "shell/shell_hooks.h"
#include "shell/single_instance.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

const QString kUpdateCheckedDate = u"update_checked_date"_s;

}  // namespace

bool updateCheckDue(const QString& kind, const QString& lastChecked, const QDate& today) {
    static const QStringList kinds = {u"KIRJA"_s, u"LASKU"_s, u"PALKA"_s, u"OSTOT"_s};
    if (!kinds.contains(kind)) return false;
    const QDate last = QDate::fromString(lastChecked.trimmed(), Qt::ISODate);
    return !last.isValid() || last < today;
}

void saveSessionSettings(MDIForm1* window) {
    const QString section = window->tag();
    core::runStep([&] { core::TallennaIkkunanSijainti(u"MDIForm1"_s, window); });
    if (section.isEmpty()) return;
    core::runStep([&] {
        SaveSetting(section, databaseSettingKey(core::OhjelmaKoodi), core::TietokantaPolku);
    });
    core::runStep([&] { SaveSetting(section, u"Schema"_s, core::SkeemaNimi); });
}

void runShutdown(MDIForm1* window) {
    const QString section = window->tag();
    if (core::TietokantaTyyppi != 0)
        core::runStep([] {
            if (shellHooks().releaseServerConnection)
                shellHooks().releaseServerConnection();
            else
                runtime::SuljeOdbc();
        });
    core::PalaaOhjelmakansioon();
    window->instanceServer()->close();
    if (!section.isEmpty() && shellHooks().updateCheck) {
        const QDate today = QDate::currentDate();
        if (updateCheckDue(core::OhjelmaKoodi, GetSetting(section, kUpdateCheckedDate), today)) {
            core::runStep([&] {
                SaveSetting(section, kUpdateCheckedDate, today.toString(Qt::ISODate));
                shellHooks().updateCheck();
            });
        }
    }
}

}  // namespace kx::shell
