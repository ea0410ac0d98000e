#include "filings/vat/windows/vat_openers.h"

#include "dispatch/single_window_opener.h"
#include "filings/vat/windows/ALV_ilmoitus.h"
#include "filings/vat/windows/ALV_ilmoitus_VeroAPI.h"
#include "filings/vat/windows/Kausiveroilmoitus.h"
#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace {

// The periodic windows are prepared with the command's InitForm text.
template <class Window>
void initForm(Window& window, const dispatch::OpenRequest& request) {
    window.InitForm(request.initForm.value_or(u"Kausiveroilmoitus"_s));
}

}  // namespace

void registerVatWindows() {
    static QPointer<KausiveroilmoitusALV_VeroAPI> periodic;
    static QPointer<ALV_ilmoitus_VeroAPI> summary;
    static QPointer<Kausiveroilmoitus> apiPeriodic;
    static QPointer<ALV_ilmoitus> apiSummary;
    dispatch::registerOpener(u"Kausiveroilmoitus"_s,
                             dispatch::singleWindowOpener(apiPeriodic, initForm<Kausiveroilmoitus>));
    dispatch::registerOpener(u"ALV_ilmoitus"_s, dispatch::singleWindowOpener(apiSummary));
    dispatch::registerOpener(
        u"KausiveroilmoitusALV_VeroAPI"_s,
        dispatch::singleWindowOpener(periodic, initForm<KausiveroilmoitusALV_VeroAPI>));
    dispatch::registerOpener(u"ALV_ilmoitus_VeroAPI"_s, dispatch::singleWindowOpener(summary));
}

}  // namespace kx::filings::vat
