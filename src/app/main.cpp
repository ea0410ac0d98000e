// kx4700: the program. The launcher and the start-up sequence live in the
// shell; main installs the command dispatcher and hands over.

#include "dispatch/dispatcher.h"
#include "dispatch/mail_openers.h"
#include "invoicing/bankfiles/direct_debit_openers.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/contracts/contract_windows.h"
#include "invoicing/einvoice/finvoice_openers.h"
#include "invoicing/metered/meters_openers.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_openers.h"
#include "purchases/openers.h"
#include "register/avaa_lomake.h"
#include "shell/app_menu.h"

int main(int argc, char** argv) {
    kx::dispatch::installDispatcher();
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
    return kx::shell::runProgram(argc, argv);
}
