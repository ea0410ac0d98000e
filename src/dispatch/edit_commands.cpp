// The register window's commands: "Function=Edit" with a form definition,
// the route that opens the window (modeless from the menu, the modal twin
// for relation buttons and the record search), and the pay slip window.

#include "core/context.h"
#include "core/files.h"
#include "dispatch/actions.h"
#include "dispatch/handover.h"
#include "shell/window_services.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

void runEditCommand(CommandCall& call) {
    call.step([&] { LomakeMaarittely = call.classification.formLayout; });
    if (call.classification.payPeriodUpgrade) call.open(u"PaivitaPalkkakaudet"_s, ShowKind::Run);
}

void runRegisterWindowRoute(CommandCall& call) {
    const auto& open = call.arguments.openCaption;
    bool alreadyOpen = false;
    if (open) call.step([&] { alreadyOpen = shell::NaytaAvoinLomake(*open); });
    if (alreadyOpen) {
        restoreDefaultPointer();
        return;
    }
    // An open mode of 0 (False) is a modeless window positioned by the criterion.
    const bool modal = call.arguments.modal && *call.arguments.modal != 0;
    OpenRequest r = call.request(u"AvaaLomake"_s, modal ? ShowKind::Modal : ShowKind::Modeless);
    r.modal = call.arguments.modal;
    r.criterion = call.arguments.criterion;
    call.open(r);
    restoreDefaultPointer();
    if (core::OhjelmaKoodi == u"PALKA" && call.otsikko == u"Palkkalajit")
        call.open(u"PaivitaTulolajit"_s, ShowKind::Run);
    restoreDefaultPointer();
    core::PalaaOhjelmakansioon();
}

void runPaySlip(CommandCall& call) {
    call.open(u"PaivitaPalkkakaudet"_s, ShowKind::Run);
    const QString target = call.row().target;
    call.open(target, ShowKind::Modeless);
    if (call.test([] { return LatausKeskeytetty; })) call.unload(target);
    restoreDefaultPointer();
}

}  // namespace kx::dispatch
