#include "purchases/openers.h"

#include "dispatch/window_opener.h"
#include "purchases/Ostolaskut.h"
#include "purchases/SEPAOstolaskut.h"

#include <QPointer>

namespace kx::purchases {

void registerPurchaseOpeners() {
    static QPointer<SEPAOstolaskut> sepa;
    static QPointer<Ostolaskut> domestic;
    dispatch::registerOpener(QStringLiteral("SEPAOstolaskut"), dispatch::windowOpener(sepa));
    dispatch::registerOpener(QStringLiteral("Ostolaskut"), dispatch::windowOpener(domestic));
}

}  // namespace kx::purchases
