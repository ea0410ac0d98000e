#include "invoicing/contracts/contract_windows.h"

#include "invoicing/contracts/Laskujen_muodostus.h"
#include "invoicing/contracts/Laskutustiedot.h"
#include "invoicing/single_window_opener.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing {

void registerContractWindows() {
    dispatch::registerOpener(u"Laskutustiedot"_s, singleWindowOpener(&laskutustiedotWindow));
    dispatch::registerOpener(u"Laskujen_muodostus"_s, singleWindowOpener(&laskujenMuodostusWindow));
}

}  // namespace kx::invoicing
