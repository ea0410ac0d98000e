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

namespace {

bool hasUpdateCheck(const QString& kind) {
    static const QStringList kinds = {u"KIRJA"_s, u"LASKU"_s, u"PALKA"_s, u"OSTOT"_s};
    return kinds.contains(kind);
}

}  // namespace

QString updateSettingsSection(const QString& kind) {
    return hasUpdateCheck(kind) ? u"KX4700"_s : kind;
}

int updateDayNumber(const QDate& day) { return int(kUpdateDayZero.daysTo(day)); }

int readUpdateDayNumber(const QString& stored) {
    const QString text = stored.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text.at(digits).isDigit()) ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}

QDate storedUpdateDate(const QString& stored) {
    // The earlier build wrote the day as an ISO date.
    const QDate iso = QDate::fromString(stored.trimmed(), Qt::ISODate);
    if (iso.isValid()) return iso;
    const int day = readUpdateDayNumber(stored);
    return day > 0 ? kUpdateDayZero.addDays(day) : QDate();
}

bool updateCheckDue(const QString& kind, const QString& lastChecked, const QDate& today) {
    if (!hasUpdateCheck(kind)) return false;
    const QDate last = storedUpdateDate(lastChecked);
    return !last.isValid() || last.daysTo(today) > kUpdateCheckIntervalDays;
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
        // Only the check stores the day, and only when the update host
        // answered: a check that got no answer is tried again next time.
        QString last = GetSetting(updateSettingsSection(core::OhjelmaKoodi), kUpdateCheckedDate);
        if (last.trimmed().isEmpty()) last = GetSetting(section, kUpdateCheckedDate);
        if (updateCheckDue(core::OhjelmaKoodi, last, QDate::currentDate()))
            core::runStep([] { shellHooks().updateCheck(); });
    }
}

}  // namespace kx::shell
