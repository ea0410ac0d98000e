#include "app/program_openers.h"

#include "admin/structure/admin_openers.h"
#include "bookkeeping/openers.h"
#include "admin/backup/backup_openers.h"
#include "admin/services/frmPalveluasetukset.h"
#include "admin/users/frmUserControl.h"
#include "admin/statistics/statistics_openers.h"
#include "admin/update/update_openers.h"
#include "admin/webtransfer/frmConversion.h"
#include "admin/webtransfer/frmConversionKP.h"
#include "dispatch/mail_openers.h"
#include "filings/efiling/efiling_openers.h"
#include "filings/employer/employer_openers.h"
#include "filings/filing_openers.h"
#include "invoicing/bankfiles/direct_debit_openers.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/contracts/contract_windows.h"
#include "invoicing/einvoice/finvoice_openers.h"
#include "invoicing/imports/import_openers.h"
#include "invoicing/metered/meters_openers.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_openers.h"
#include "payroll/window/payroll_openers.h"
#include "payroll/inputs/input_openers.h"
#include "payroll/outputs/output_openers.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "purchases/openers.h"
#include "register/avaa_lomake.h"
#include "tools/billing/frm_kx_laskutus.h"
#include "tools/translation/tools_openers.h"

namespace kx::app {

void registerProgramOpeners() {
    kx::dispatch::registerMailAndLogoOpeners();
    kx::purchases::registerPurchaseOpeners();
    kx::invoicing::registerPaymentOpeners();
    kx::invoicing::registerFinvoiceOpeners();
    kx::reg::installRegisterWindows();
    kx::invoicing::registerContractWindows();
    kx::invoicing::bankfiles::registerReferencePaymentWindow();
    kx::invoicing::registerDirectDebitAndFactoringWindows();
    kx::invoicing::metered::registerMeterWindows();
    kx::invoicing::metered::registerVesilaskut();
    kx::admin::installDatabaseServices();
    kx::tools::installTranslationTools();
    kx::tools::billing::registerBillingWindows();
    kx::bookkeeping::registerBookkeepingOpeners();
    kx::invoicing::imports::registerImportWindows();
    kx::admin::backup::registerBackupWindow();
    kx::admin::update::registerUpdateWindow();
    kx::admin::statistics::registerStatisticsWindow();
    kx::admin::services::registerServiceSettingsWindow();
    kx::admin::users::registerUserControlWindow();
    kx::admin::webtransfer::registerTransferWindow();
    kx::admin::webtransfer::registerOlderTransferWindow();
    kx::payroll::registerPayrollOpeners();
    kx::payroll::inputs::registerPayrollInputWindows();
    kx::payroll::sepa::registerSepaSalaryWindow();
    kx::payroll::outputs::registerPayrollOutputWindows();
    kx::filings::registerFilingWindows();
    kx::filings::efiling::installEfilingWindows();
    kx::filings::employer::registerEmployerWindows();
}

}  // namespace kx::app
