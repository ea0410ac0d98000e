#include "payroll/inputs/input_openers.h"

#include "dispatch/openers.h"
#include "payroll/inputs/LaskentatietojenHaku.h"
#include "payroll/inputs/VerokorttienHaku.h"
#include "payroll/inputs/VeroprosenttiHaku.h"
#include "shell/MDIForm1.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace {

// One modeless top-level instance of a tax-card window: made and loaded on
// first use, and again after it was closed.
template <class Window>
dispatch::Opener taxCardOpener(QPointer<Window>& window) {
    dispatch::Opener opener;
    opener.open = [&window](const dispatch::OpenRequest& request) {
        if (!window || !window->isVisible()) {
            delete window.data();
            window = new Window(shell::MDIForm1::instance());
            window->setWindowFlag(Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
        }
        if (request.tag) window->setTag(*request.tag);
        if (request.show != dispatch::ShowKind::Load) {
            window->show();
            window->raise();
        }
        return dispatch::OpenResult{window->tag()};
    };
    opener.unload = [&window] {
        if (window) window->close();
    };
    return opener;
}

}  // namespace

void registerPayrollInputWindows() {
    static QPointer<VeroprosenttiHaku> rest;
    static QPointer<VerokorttienHaku> transfer;
    dispatch::registerOpener(u"VeroprosenttiHaku"_s, taxCardOpener(rest));
    dispatch::registerOpener(u"VerokorttienHaku"_s, taxCardOpener(transfer));
    dispatch::Opener rates;
    rates.open = [](const dispatch::OpenRequest& request) {
        // Built afresh each time: lists, table and values come from the
        // databases and the rates text.
        LaskentatietojenHaku window(shell::MDIForm1::instance());
        if (request.tag) window.setTag(*request.tag);
        window.Form_Load();
        if (request.show != dispatch::ShowKind::Load) window.exec();
        return dispatch::OpenResult{window.tag()};
    };
    dispatch::registerOpener(u"LaskentatietojenHaku"_s, rates);
}

}  // namespace kx::payroll::inputs
