#include "filings/filing_openers.h"

#include "dispatch/single_window_opener.h"
#include "filings/vat/windows/vat_openers.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "filings/windows/PIlmoitusKatreVarmenneUusi.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

void registerFilingWindows() {
    static QPointer<PIlmoitusKatreVarmenne> retrieval;
    static QPointer<PIlmoitusKatreVarmenneUusi> renewal;
    dispatch::registerOpener(u"PIlmoitusKatreVarmenne"_s, dispatch::singleWindowOpener(retrieval));
    dispatch::registerOpener(u"PIlmoitusKatreVarmenneUusi"_s, dispatch::singleWindowOpener(renewal));
    vat::registerVatWindows();
}

}  // namespace kx::filings
