#pragma once

// The domestic payment window: the open purchase invoices to mark for an
// LM02 payment file.

#include "purchases/payment_selection.h"

namespace kx::purchases {

class Ostolaskut : public PaymentSelection {
    Q_OBJECT
  public:
    explicit Ostolaskut(QWidget* parent = nullptr);

    DomesticRunInput runInput() const;
    // Asks the payment date and runs the payment file; false when nothing
    // was run.
    bool Command1_Click();

  protected:
    QString placementSection() const override { return QStringLiteral("[MPankki]"); }
    void loadDates() override;
};

}  // namespace kx::purchases
