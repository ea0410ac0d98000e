#include "dispatch/dispatcher.h"

#include "core/company.h"
#include "core/context.h"
#include "core/files.h"
#include "core/translation.h"
#include "dispatch/actions.h"
#include "dispatch/handover.h"
#include "dispatch/report_road.h"
#include "platform/ui/prompt.h"
#include "runtime/henk_haku.h"
#include "shell/MDIForm1.h"
#include "shell/menu_text.h"
#include "shell/shell_context.h"

#include <QProgressBar>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;

void resetProgressBar() {
    if (shell::MDIForm1* main = shell::MDIForm1::instance(); main && main->pbRajaus) {
        main->pbRajaus->setValue(main->pbRajaus->minimum());
        main->pbRajaus->hide();
    }
}

void readCommandLines(CommandCall& call) {
    if (call.arguments.commandText) {
        call.toimintokomento = *call.arguments.commandText;
        return;
    }
    // The old e-invoice item is kept in the menus under its former caption.
    if (call.otsikko == u"Verkkolaskut")
        call.otsikko = u"Verkkolaskujen lähetys (poistuva ohjelma)"_s;
    call.toimintokomento = shell::ValikonOhje(shell::ValikkoTiedosto, call.otsikko);
}

void setShownName(CommandCall& call) {
    if (core::englishEdition()) core::GetCompanyLanguage();
    QString name = call.otsikko;
    name.remove(u'&');
    call.nayttonimi = call.classification.kaannaTekstit ? core::TranslText(name) : name;
}

// The standard invoices are kept from the invoice window; their own
// register is for exceptions, and the user is told so first.
bool standardInvoicesConfirmed() {
    return platform::ui::MsgBox(
               u"Vakiolaskujen tallennus tapahtuu normaalisti laskujen tallennusikkunalta. Käytä "
               "suoraa vakiolaskujen ylläpitoa vain poikkeustapauksissa."_s,
               style::OkCancel + style::Exclamation) == platform::ui::answer::Ok;
}

// The route word belongs to the call: a command run from inside a window
// that another command showed cannot change the outer command's road.
void runRoute(CommandCall& call) {
    const QString route = call.classification.route.toUpper();
    if (route == QLatin1StringView(kRouteRegisterWindow)) {
        runRegisterWindowRoute(call);
    } else if (route == QLatin1StringView(kRouteReport) || route == u"REPORTTOFILE") {
        call.open(QString::fromLatin1(kReportRoute), ShowKind::Run);
    }
}

void runChosen(CommandCall& call) {
    const CommandRow& row = call.row();
    if (row.command == Command::Undefined) {
        showUndefinedCommand();
        core::PalaaOhjelmakansioon();
        return;
    }
    switch (row.action) {
        case ActionKind::ShowWindow:
            runWindowRow(call);
            return;
        case ActionKind::Nothing:
        case ActionKind::GoesOn:
            return;
        case ActionKind::OwnLogic:
            break;
    }
    switch (row.command) {
        case Command::NewCompany:
            runNewCompany(call);
            return;
        case Command::FilesCheck:
        case Command::DbRepair:
        case Command::Backup:
        case Command::ChangePassword:
        case Command::Katelaskenta:
        case Command::DatabaseServices:
        case Command::Compact:
        case Command::PrinterDialog:
        case Command::DatabaseUpdate:
            runMaintenanceCommand(call);
            return;
        case Command::PeriodSelect:
        case Command::ChartOfAccounts:
        case Command::CompanySelect:
        case Command::CompanyAdmin:
        case Command::VerifyBalance:
        case Command::OpenNextYear:
        case Command::BalanceFromPreviousYear:
        case Command::JournalEntry:
            runBookkeepingCommand(call);
            return;
        case Command::Edit:
            runEditCommand(call);
            runRoute(call);
            return;
        case Command::Report:
            runRoute(call);
            return;
        case Command::PaySlip:
            runPaySlip(call);
            return;
        default:
            runWindowCommand(call);
            return;
    }
}

void runCall(CommandCall& call) {
    call.step(resetProgressBar);
    call.otsikko = call.arguments.menuKey ? *call.arguments.menuKey : call.arguments.otsikko;
    call.step([] {
        TietueLahde.clear();
        LomakeMaarittely.clear();
        LatausKeskeytetty = false;
    });
    if (!core::PalaaOhjelmakansioon()) return;
    call.step([&] { readCommandLines(call); });
    call.classification =
        classifyCommand({call.toimintokomento, call.otsikko, core::KieliKoodi, core::OhjelmaKoodi});

    if (call.classification.standardInvoiceWarning && !standardInvoicesConfirmed()) return;
    if (call.command() == Command::CompanyItem) {
        runCompanyItem(call);
        return;
    }
    // The commands tested with the whole text before the name is set do not
    // see it.
    if (call.row().phase != Phase::WholeText) call.step([&] { setShownName(call); });
    runChosen(call);
}

void unloadCriteriaDialog() {
    const Opener* dialog = findOpener(u"RptRajaus"_s);
    if (!dialog || !dialog->unload) return;
    try {
        dialog->unload();
    } catch (...) {
        // The command is being given up anyway.
    }
}

}  // namespace

void SuoritaToiminto(const shell::CommandArguments& arguments) {
    CommandCall call(arguments);
    try {
        runCall(call);
    } catch (const EndCommand& ended) {
        if (ended.abandoned) {
            unloadCriteriaDialog();
            restoreDefaultPointer();
            core::PalaaOhjelmakansioon();
        }
    }
}

void installDispatcher() {
    registerReportRoad();
    shell::shellHooks().dispatcher = [](const shell::CommandArguments& a) { SuoritaToiminto(a); };
    // The record search's edit and new buttons open the table's register
    // window, the modal twin on the row or on a new record.
    runtime::setSuoritaToiminto([](const QString& caption, int mode, const QString& argument) {
        shell::CommandArguments a;
        a.otsikko = caption;
        a.modal = mode;
        a.criterion = argument;
        SuoritaToiminto(a);
    });
}

}  // namespace kx::dispatch
