#pragma once

// The SEPA payment window: the open purchase invoices to mark for a SEPA
// credit-transfer file, in the payment mode (tag empty) or the booking mode
// (tag "KIRJAUS").

#include "purchases/payment_selection.h"

namespace kx::purchases {

class SEPAOstolaskut : public PaymentSelection {
    Q_OBJECT
  public:
    explicit SEPAOstolaskut(QWidget* parent = nullptr);

    QPushButton* btn_nayta = nullptr;

    // The run with the window's values.
    SepaRunInput runInput() const;
    void Command1_Click();
    void Combo2_LostFocus();
    void btn_nayta_Click();

  protected:
    QString placementSection() const override { return QStringLiteral("[SEPAOstolaskut]"); }
    void loadDates() override;
    void saveSettings() override;
    void accountChosen() override;
};

}  // namespace kx::purchases
