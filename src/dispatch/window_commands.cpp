// The commands that show a window of another part of the program: the
// plain rows, and the ones with a question, a check, a choice by program
// kind or a mode of their own.

#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "dispatch/actions.h"
#include "dispatch/handover.h"
#include "dispatch/permissions.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

ShowKind showKindOf(Showing showing) {
    return showing == Showing::Modal ? ShowKind::Modal : ShowKind::Modeless;
}

bool loadingFailed(CommandCall& call) {
    return call.test([] { return LatausKeskeytetty; });
}

// Shows the target and unloads it again when its loading failed.
void showAndCheck(CommandCall& call, OpenRequest request) {
    const QString target = request.target;
    call.open(request);
    if (loadingFailed(call)) call.unload(target);
}

void runTaxCards(CommandCall& call) {
    const int pressed = platform::ui::MsgBox(
        u"Verokorttien suorasiirto on vanha toiminta. Hae palkansaajien verotiedot kohdasta "
        "'Veroprosenttien haku'."_s +
            u"\r\n\r\n"_s + u"Jatka uuteen veroprosenttien hakutoimintaan. Klikkaa 'Ok'"_s +
            u"\r\n\r\n"_s +
            u"Jatka vanhaan kaksivaiheiseen verokorttien suorasiirtotoimintaan. Klikkaa: "
            "'Peruuta'"_s,
        style::OkCancel + style::Information);
    call.open(pressed == answer::Ok ? u"VeroprosenttiHaku"_s : u"VerokorttienHaku"_s,
              ShowKind::Modeless);
}

bool debugOptionsInProgramFolder() {
    const QString path = core::resolveFileCase(core::programFolder() + u"DebugOptions.txt"_s);
    return QFileInfo(path).isFile();
}

// The transfer of the company databases to the web service.
void runTransfer(CommandCall& call) {
    const QString kind = core::OhjelmaKoodi;
    const bool transferKind = kind == u"KIRJA" || kind == u"LASKU" || kind == u"PALKA";
    if (debugOptionsInProgramFolder()) {
        if (transferKind || kind == u"SOPIM")
            showAndCheck(call, call.request(call.row().target, ShowKind::Modeless));
        return;
    }
    if (refuseForCurrentUser(Command::Konversio)) return;
    if (transferKind) {
        showAndCheck(call, call.request(call.row().target, ShowKind::Modeless));
        return;
    }
    platform::ui::MsgBox(
        call.otsikko + u"\r\n\r\n"_s + u"Tämä toiminta ei ole vielä käytettävissä."_s,
        style::Information);
}

// The windows of the conversion to the server database.
void runServerWindow(CommandCall& call) {
    if (refuseForCurrentUser(call.command())) return;
    showAndCheck(call, call.request(call.row().target, ShowKind::Modeless));
}

void runIncomeRegister(CommandCall& call) {
    call.open(u"PaivitaPalkkakaudet"_s, ShowKind::Run);
    OpenRequest r = call.request(call.row().target, ShowKind::Modeless);
    r.tab = call.command() == Command::Katre ? 0 : 1;
    showAndCheck(call, r);
}

void runProgramUpdate(CommandCall& call) {
    if (refuseForCurrentUser(Command::CheckUpdate)) return;
    call.closeDataWindows();
    call.open(call.row().target, ShowKind::Modal);
}

void runUserRights(CommandCall& call) {
    if (refuseForCurrentUser(Command::UserControl)) return;
    showAndCheck(call, call.request(call.row().target, ShowKind::Modeless));
}

void runMailSettings(CommandCall& call) {
    if (refuseForCurrentUser(Command::EmailSettings)) return;
    const QString target = call.row().target;
    call.open(target, ShowKind::Load);
    if (loadingFailed(call)) return;
    // Only the settings tab: the window is not used for sending here.
    OpenRequest r = call.request(target, ShowKind::Modeless);
    r.procedure = u"Show_Settings"_s;
    call.open(r);
}

void runLogo(CommandCall& call) {
    OpenRequest r = call.request(call.row().target, ShowKind::Modeless);
    r.caption = call.nayttonimi;
    call.open(r);
}

void runPurchaseInvoiceImport(CommandCall& call) {
    call.closeDataWindows();
    call.open(call.row().target, ShowKind::Modeless);
}

void runMeterReadings(CommandCall& call) {
    const OpenResult prepared = call.open(u"PaivitaMittarilukemat"_s, ShowKind::Run);
    if (prepared.flag != 0) {
        platform::ui::MsgBox(
            u"Mittarilukemia ei voi tallentaa. Tarkista, onko mittaritiedot "
            "tallennettu ja onko alkulukemat tallennettu."_s,
            style::Exclamation, u"Mittarilukemien tallennus"_s);
        return;
    }
    showAndCheck(call, call.request(call.row().target, ShowKind::Modeless));
}

// The payment entry windows load when their tag is set to "formload" and
// clear it when their loading finishes; one that kept it is shown.
void runPaymentEntry(CommandCall& call) {
    const QString target = call.row().target;
    OpenRequest load = call.request(target, ShowKind::Load);
    load.tag = u"formload"_s;
    const OpenResult loaded = call.open(load);
    if (loaded.tag == u"formload") call.open(target, ShowKind::Modeless);
    if (call.command() == Command::MkirjausOstot && loadingFailed(call)) call.unload(target);
}

void runPaySlipEmail(CommandCall& call) {
    static const QStringList variants = {u"Palkkaerittelyt sähköpostitse"_s,
                                         u"Palkkaerittelyt 2 sähköpostitse"_s};
    const QString target = call.row().target;
    OpenRequest load = call.request(target, ShowKind::Load);
    load.tag = core::HaeAsetusArvo(call.toimintokomento, u"ReportFile"_s).toUpper();
    call.open(load);
    const qsizetype choice = variants.indexOf(call.otsikko);
    if (choice < 0) {
        platform::ui::MsgBox(
            u"Valikon määrittely virheellinen. Tämä toiminta ei ole käytettävissä."_s,
            style::Information);
        call.unload(target);
        return;
    }
    if (loadingFailed(call)) {
        call.unload(target);
        return;
    }
    OpenRequest show = call.request(target, ShowKind::Modeless);
    show.formChoice = int(choice);
    call.open(show);
}

void runQuit(CommandCall& call) {
    call.step([] {
        if (shell::MDIForm1* main = shell::MDIForm1::instance()) main->close();
    });
}

}  // namespace

void runWindowRow(CommandCall& call) {
    const CommandRow& row = call.row();
    OpenRequest r = call.request(call.classification.target, showKindOf(row.showing));
    if (!row.caption.isEmpty()) r.caption = row.caption;
    if (row.setsTag) r.tag = row.tag;
    if (!row.buttonCaption.isEmpty()) r.buttonCaption = row.buttonCaption;
    if (!row.initForm.isEmpty()) r.initForm = row.initForm;
    if (row.unloadIfAborted)
        showAndCheck(call, r);
    else
        call.open(r);
}

void runWindowCommand(CommandCall& call) {
    switch (call.command()) {
        case Command::Verokortit:
            return runTaxCards(call);
        case Command::Konversio:
            return runTransfer(call);
        case Command::SqlKonversio:
        case Command::SqlHallinta:
        case Command::SqlSkripti:
            return runServerWindow(call);
        case Command::Katre:
        case Command::KatreEri:
            return runIncomeRegister(call);
        case Command::CheckUpdate:
            return runProgramUpdate(call);
        case Command::UserControl:
            return runUserRights(call);
        case Command::EmailSettings:
            return runMailSettings(call);
        case Command::AddLogo:
            return runLogo(call);
        case Command::ImportFinvoice:
            return runPurchaseInvoiceImport(call);
        case Command::Mittarilukemat:
            return runMeterReadings(call);
        case Command::Mkirjaus:
        case Command::MkirjausOstot:
            return runPaymentEntry(call);
        case Command::PaySlipEmail:
            return runPaySlipEmail(call);
        case Command::InvoiceSelection:
            call.open(call.row().target, ShowKind::Run);
            return;
        case Command::Quit:
            return runQuit(call);
        default:
            showUndefinedCommand();
            return;
    }
}

}  // namespace kx::dispatch
