#pragma once

// The VAT rate change: one percentage in use picked from the list, the new
// one typed, and the accounts (bookkeeping, purchase ledger) or the products
// and standing billing rows (invoicing kinds) that carry it changed.

#include "bookkeeping/chart/vat_change.h"
#include "platform/datacontrol/data_control.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

class AlvMuutos : public QWidget {
    Q_OBJECT
  public:
    explicit AlvMuutos(QWidget* parent = nullptr);
    ~AlvMuutos() override;

    void Form_Load();
    void Combo1_Click();
    void Text1_LostFocus();
    void Command1_Click();
    // Fills the list; selects the entry of the value of select when above 0,
    // otherwise the highest percentage.
    void HaeProsentit(const QString& select);
    void Nayta();
    VatKind kind() const { return kind_; }
    // The stored value of the chosen entry.
    platform::Value chosenRate() const;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1_0 = nullptr;
    QLabel* Label1_1 = nullptr;
    QLabel* Label1_2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::DataControl Data1;

  private:
    bool changeProducts();
    bool changeAccounts();
    VatKind kind_ = VatKind::None;
    QList<platform::Value> rates_;  // the stored value of each list entry
};

void registerVatChangeOpener();

}  // namespace kx::bookkeeping
