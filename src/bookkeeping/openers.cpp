#include "bookkeeping/openers.h"

#include "bookkeeping/chart/AlvMuutos.h"
#include "bookkeeping/chart/KpTalArvio.h"
#include "bookkeeping/chart/Tilinavaus.h"
#include "bookkeeping/chart/Tilinavaus_kk.h"
#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/companies/KPitoYhtiot.h"
#include "bookkeeping/companies/company_openers.h"
#include "bookkeeping/precompute/cost_centre_figures.h"
#include "bookkeeping/precompute/month_comparison.h"
#include "bookkeeping/precompute/period_balances.h"
#include "bookkeeping/precompute/vat_rates.h"

namespace kx::bookkeeping {

void registerBookkeepingOpeners() {
    registerChartOpener();
    registerMonthFiguresOpener();
    registerCostCentreOpener();
    registerVatChangeOpener();
    registerJournalOpener();
    registerCompanyOpeners();
    registerCompanySelection();
    registerPeriodComputationOpener();
    registerVatRatesOpener();
    registerMonthComparisonOpener();
    registerCostCentreFiguresOpener();
}

}  // namespace kx::bookkeeping
