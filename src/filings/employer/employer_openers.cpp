#include "filings/employer/employer_openers.h"

#include "dispatch/openers.h"
#include "filings/employer/KausiveroilmoitusP.h"
#include "filings/employer/PVuosiIlmoitus.h"
#include "filings/employer/pay_updates.h"
#include "shell/MDIForm1.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace {

// A single top-level window over the main window that the command prepares
// with InitForm each time, open or not, before it shows it.
template <class Window>
dispatch::Opener initFormOpener(QPointer<Window>& window, QString defaultText) {
    dispatch::Opener opener;
    opener.open = [&window, defaultText](const dispatch::OpenRequest& request) {
        if (!window) {
            window = new Window(shell::MDIForm1::instance());
            window->setWindowFlag(Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
        }
        window->InitForm(request.initForm.value_or(defaultText));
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

void registerEmployerWindows() {
    static QPointer<KausiveroilmoitusP> periodic;
    static QPointer<PVuosiIlmoitus> annual;
    dispatch::registerOpener(
        u"KausiveroilmoitusP"_s,
        initFormOpener(periodic, u"Kausiveroilmoitus - Työnantajasuoritukset"_s));
    dispatch::registerOpener(u"PVuosiIlmoitus"_s,
                             initFormOpener(annual, u"Vuosi-ilmoitus palkoista"_s));
    registerPayUpdateRoutines();
}

}  // namespace kx::filings::employer
