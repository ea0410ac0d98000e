#pragma once

// "E-laskujen virhepalautteet": the e-invoice operator's error feedback on
// the invoices sent from the program, for a date range, listed and printed.

#include "dispatch/openers.h"
#include "invoicing/einvoice/feedback_reply.h"
#include "invoicing/einvoice/relay_range_dialog.h"

#include <functional>

namespace kx::invoicing {

class frmGetFinvoicesFB : public RelayRangeDialog {
    Q_OBJECT
  public:
    explicit frmGetFinvoicesFB(QWidget* parent = nullptr);

    void Form_Load();
    void cmdLaheta_Click();
    void cmdHelp_Click();

    // How the fetch reaches the service (the relay by default).
    std::function<FeedbackAnswer(const ServiceAccount&, const QDate&, const QDate&)> fetch;
};

// Shows the window: modeless from the menu (one window), modal from the
// e-invoice window's "&Hae palaute".
dispatch::OpenResult openFeedbackWindow(const dispatch::OpenRequest& request);

}  // namespace kx::invoicing
