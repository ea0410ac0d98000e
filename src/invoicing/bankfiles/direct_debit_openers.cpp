#include "invoicing/bankfiles/direct_debit_openers.h"

#include "dispatch/openers.h"
#include "invoicing/bankfiles/direct_debit_window.h"
#include "invoicing/bankfiles/factoring_window.h"

#include <QPointer>

namespace kx::invoicing {

namespace {

// Loaded, given the selection and the ranges, shown modally; the window's
// close stores its definitions, and the unload deletes it.
template <class Window>
dispatch::Opener modalOpener(QPointer<Window>& instance) {
    dispatch::Opener opener;
    opener.open = [&instance](const dispatch::OpenRequest& request) {
        if (!instance) {
            instance = new Window;
            instance->Form_Load();
        }
        instance->setSelection({request.tag.value_or(request.argument), request.parameters});
        instance->setRanges(request.values);
        if (request.show != dispatch::ShowKind::Load) instance->exec();
        return dispatch::OpenResult{instance->tag()};
    };
    opener.unload = [&instance] {
        if (!instance) return;
        if (instance->isVisible()) instance->close();
        delete instance.data();
    };
    return opener;
}

}  // namespace

void registerDirectDebitAndFactoringWindows() {
    static QPointer<SVELFRM> directDebit;
    static QPointer<LaSaatavaRah> factoring;
    dispatch::registerOpener(QStringLiteral("SVELFRM"), modalOpener(directDebit));
    dispatch::registerOpener(QStringLiteral("LaSaatavaRah"), modalOpener(factoring));
}

}  // namespace kx::invoicing
