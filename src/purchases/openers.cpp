#include "purchases/openers.h"

#include "dispatch/window_opener.h"
#include "purchases/MakskirOstot.h"
#include "purchases/Ostolaskut.h"
#include "purchases/SEPAOstolaskut.h"
#include "purchases/frmTuoOstolaskuja.h"
#include "purchases/status.h"

#include <QPointer>

namespace kx::purchases {

void registerPurchaseOpeners() {
    static QPointer<SEPAOstolaskut> sepa;
    static QPointer<Ostolaskut> domestic;
    static QPointer<frmTuoOstolaskuja> import;
    static QPointer<MakskirOstot> entry;
    dispatch::registerOpener(QStringLiteral("SEPAOstolaskut"), dispatch::windowOpener(sepa));
    dispatch::registerOpener(QStringLiteral("Ostolaskut"), dispatch::windowOpener(domestic));
    dispatch::registerOpener(QStringLiteral("frmTuoOstolaskuja"), dispatch::windowOpener(import));
    dispatch::registerOpener(QStringLiteral("MakskirOstot"), dispatch::windowOpener(entry));
    registerPaymentStatusRoutine();
}

}  // namespace kx::purchases
