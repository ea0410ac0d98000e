// The bookkeeping commands: period and company changes, the company
// administration, the ledger checks and openings, and journal entry, which
// the template company is kept from.

#include "core/company.h"
#include "core/context.h"
#include "core/files.h"
#include "core/translation.h"
#include "dispatch/actions.h"
#include "dispatch/handover.h"
#include "dispatch/permissions.h"
#include "dispatch/template_company.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;

void showTemplateNotice(bool journalEntry) {
    if (core::englishEdition()) {
        core::TranslMsgBox(
            u"You can edit the chart of accounts of the template and you can "
            "print reports, but you cannot use journal entry actions."_s,
            style::Exclamation);
        return;
    }
    const QString first = journalEntry
                              ? u"Voit muokata malliyhtiön tilikarttaa (kohta 'Tilinavaus ja "
                                "tilimuutokset') ja voit tulostaa"_s
                              : u"Voit muokata malliyhtiön tilikarttaa ja voit tulostaa"_s;
    platform::ui::MsgBox(first + u'\n' +
                             u" tiliraportteja, mutta malliyhtiölle ei voi tehdä kirjauksia."_s +
                             u"\n\n"_s +
                             u"Avaa tarvittaessa varsinaista kirjanpitoa varten uusi yhtiö "
                             "kohdassa 'Yhtiöt'/'Yhtiötietojen ylläpito'"_s,
                         style::Exclamation, u"Kirjanpito"_s);
}

bool templateCompany(CommandCall& call) {
    return call.test([] { return isTemplateCompany(core::TietokantaPolku); });
}

void runPeriodChange(CommandCall& call) {
    const OpenResult changed = call.open(call.row().target, ShowKind::Run);
    if (!changed.accepted) return;
    call.step([] { core::PaivitaTilarivi(shell::MDIForm1::instance()); });
}

void runCompanySelection(CommandCall& call, const QString& what) {
    OpenRequest r = call.request(call.row().target, ShowKind::Run);
    r.argument = what;
    call.open(r);
}

void runChartOfAccounts(CommandCall& call) {
    if (templateCompany(call)) showTemplateNotice(false);
    runCompanySelection(call, u"Tilit"_s);
}

void runCompanyAdministration(CommandCall& call) {
    call.closeDataWindows();
    showWaitPointer();
    call.open(u"HaeYhtiolista"_s, ShowKind::Run);
    restoreDefaultPointer();
    core::PalaaOhjelmakansioon();
    // Asked only now: the sub-user has had the windows closed and the list filled.
    if (refuseForCurrentUser(Command::CompanyAdmin)) return;
    call.open(call.row().target, ShowKind::Modal);
}

void runClosingFirst(CommandCall& call) {
    call.closeDataWindows();
    call.open(call.row().target, ShowKind::Run);
}

// The voucher window throws its stored grid layout away when the layout
// does not fit ("Virhe" in its tag); opened once more it starts from the
// default layout.
void runJournalEntry(CommandCall& call) {
    if (templateCompany(call)) {
        showTemplateNotice(true);
        return;
    }
    const QString target = call.row().target;
    const OpenResult shown = call.open(target, ShowKind::Modeless);
    if (call.test([&] { return shown.tag == u"Virhe"; })) {
        call.unload(target);
        call.open(target, ShowKind::Modeless);
    }
    if (call.test([] { return LatausKeskeytetty; })) call.unload(target);
}

}  // namespace

bool isTemplateCompany(const QString& databasePath) {
    const QString name = core::TiedostonimiPolusta(databasePath).toLower();
    return name.contains(u"malli"_s) || name.contains(u"template"_s);
}

void runBookkeepingCommand(CommandCall& call) {
    switch (call.command()) {
        case Command::PeriodSelect:
            return runPeriodChange(call);
        case Command::ChartOfAccounts:
            return runChartOfAccounts(call);
        case Command::CompanySelect:
            return runCompanySelection(call, u"Yhtiö"_s);
        case Command::CompanyAdmin:
            return runCompanyAdministration(call);
        case Command::VerifyBalance:
        case Command::OpenNextYear:
        case Command::BalanceFromPreviousYear:
            return runClosingFirst(call);
        case Command::JournalEntry:
            return runJournalEntry(call);
        default:
            showUndefinedCommand();
            return;
    }
}

}  // namespace kx::dispatch
