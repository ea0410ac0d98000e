#pragma once

// The factoring window "Laskusaatavarahoitus-aineiston luonti": the
// selection handed over by the criteria dialog, the definition fields and
// the transfer text as built (the password shown as "*").

#include "invoicing/bankfiles/direct_debit_window.h"
#include "invoicing/bankfiles/factoring.h"

namespace kx::invoicing {

class LaSaatavaRah : public BankFileWindow {
    Q_OBJECT
  public:
    explicit LaSaatavaRah(QWidget* parent = nullptr);

    void Form_Load() override;    // the definitions from the company's settings text
    void Form_Unload() override;  // back, the password protected
    RahoitusMaarittelyt maarittelyt() const;

    std::array<QLineEdit*, 8> Text0{};

  protected:
    void build(bool naytaVain) override;
};

}  // namespace kx::invoicing
