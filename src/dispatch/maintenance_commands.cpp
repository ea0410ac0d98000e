// The commands that maintain the current company database or recompute
// figures stored in it, and the small ones beside them: the backup, the
// password and the printer.

#include "core/context.h"
#include "core/database.h"
#include "core/translation.h"
#include "dispatch/actions.h"
#include "dispatch/database_repair.h"
#include "dispatch/permissions.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

void runFilesCheck(CommandCall& call) {
    const int pressed = platform::ui::MsgBox(
        u"Tämä toiminta tarkistaa käyttäjän tiedostojen kirjoitussuojaukset kansiossa "_s +
            core::TyoKansio + u"."_s + u"\r\n\r\n"_s + u"Jatketaanko?"_s,
        style::OkCancel + style::Exclamation);
    if (pressed != answer::Ok) return;
    OpenRequest r = call.request(call.row().target, ShowKind::Run);
    r.argument = core::TyoKansio;
    call.open(r);
}

void runDatabaseRebuild(CommandCall& call) {
    OpenRequest r = call.request(call.row().target, ShowKind::Run);
    r.argument = core::TietokantaPolku;
    call.open(r);
}

void runMargins(CommandCall& call) {
    const int pressed = platform::ui::MsgBox(
        u"Päivitetäänkö hinnoittelu- ja katelaskentatiedot?"_s + u"\n\n"_s +
            u"Laskentatiedot on päivitettävä, jos osto- tai myyntilaskujen tietoja on muutettu "
            "tai on tallennettu uusia laskuja edellisen laskentatietojen päivityksen jälkeen."_s,
        style::OkCancel + style::Exclamation);
    if (pressed != answer::Ok) return;
    showWaitPointer();
    const OpenResult done = call.open(call.row().target, ShowKind::Run);
    restoreDefaultPointer();
    // The run's own closing text names the products it could not price.
    platform::ui::MsgBox(done.answer.isEmpty()
                             ? u"Hinnoittelu- ja katelaskentatietojen päivitys valmis."_s
                             : done.answer,
                         done.answer.isEmpty() ? style::Information : style::Exclamation);
    restoreDefaultPointer();
}

void tell(const QString& finnish, const QString& english, int icon) {
    if (core::englishEdition())
        core::TranslMsgBox(english, icon);
    else
        platform::ui::MsgBox(finnish, icon);
}

// The repair works on a database file; a server database has its own tools.
void runRepair(CommandCall& call) {
    restoreDefaultPointer();
    if (core::TietokantaTyyppi != 0) {
        tell(
            u"Tietokannan korjaus on tarkoitettu tietokantatiedostoille. Palvelimella olevan "
            "tietokannan korjaa palvelimen ylläpito palvelimen omilla työkaluilla."_s,
            u"The database repair is for database files. A database on a server is repaired "
            "with the server's own tools."_s,
            style::Information);
        return;
    }
    tell(
        u"Tämän toiminnan avulla voidaan joissakin tapauksissa korjata tietokanta, jos "
        "tietokantaan on jäänyt virhe laitteiston tai ohjelman toimintahäiriön takia."_s,
        u"This action repairs the database in some situations if there is an error in the "
        "database after device or software failure."_s,
        style::Information);
    call.closeDataWindows();

    RepairOutcome outcome;
    showWaitPointer();
    call.step([&] { outcome = repairDatabaseFile(core::TietokantaPolku); });
    restoreDefaultPointer();
    if (outcome.repaired) {
        tell(
            u"Tietokannan korjaus suoritettu. Huom. Jos ohjelman käytön yhteydessä tulee "
            "virheilmoituksia sen jälkeen, kun ohjelmasta on asennettu uusi versio, niin "
            "suorita lisäksi tietokannan päivitysohjelma - valikossa kohta "
            "'Asetukset'/'Tietokannan päivitys'."_s,
            u"CompactDatabase (Repair database) completed."_s, style::Information);
    } else {
        const QString file = core::TietokantaPolku;
        if (core::englishEdition())
            platform::ui::MsgBox(u"The database was not repaired. "_s + outcome.failure +
                                     u"\n\n"_s + u"The database file "_s + file +
                                     u" is unchanged."_s,
                                 style::Exclamation);
        else
            platform::ui::MsgBox(u"Tietokannan korjaus epäonnistui. "_s + outcome.failure +
                                     u"\n\n"_s + u"Tietokantatiedosto "_s + file +
                                     u" on ennallaan."_s,
                                 style::Exclamation);
    }
    restoreDefaultPointer();
}

void runCompaction(CommandCall& call) {
    call.closeDataWindows();
    const QString target = call.row().target;
    OpenRequest r = call.request(target, ShowKind::Run);
    r.procedure = u"CompactStart"_s;
    call.open(r);
    call.unload(target);
}

void runStructureUpdate(CommandCall& call) {
    call.closeDataWindows();
    OpenRequest r = call.request(call.row().target, ShowKind::Run);
    r.argument = core::TietokantaPolku;
    call.open(r);
}

void runBackup(CommandCall& call) {
    call.closeDataWindows();
    call.open(call.row().target, ShowKind::Modal);
}

}  // namespace

void runMaintenanceCommand(CommandCall& call) {
    if (refuseForCurrentUser(call.command())) return;
    switch (call.command()) {
        case Command::FilesCheck:
            return runFilesCheck(call);
        case Command::DbRepair:
            return runDatabaseRebuild(call);
        case Command::Katelaskenta:
            return runMargins(call);
        case Command::DatabaseServices:
            return runRepair(call);
        case Command::Compact:
            return runCompaction(call);
        case Command::DatabaseUpdate:
            return runStructureUpdate(call);
        case Command::Backup:
            return runBackup(call);
        case Command::ChangePassword:
        case Command::PrinterDialog:
            call.open(call.row().target, ShowKind::Run);
            return;
        default:
            showUndefinedCommand();
            return;
    }
}

}  // namespace kx::dispatch
