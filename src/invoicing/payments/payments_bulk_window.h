#pragma once

// The bulk payment window of sales invoices: the unpaid invoices in the
// grid, the amounts to pay typed in entry mode, the rows picked in
// selection mode, and the run that writes the LM02 file and books them.

#include "invoicing/payments/payments_bulk.h"

#include <QSet>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class MaksujenKirjausMyynti : public QWidget {
    Q_OBJECT
  public:
    explicit MaksujenKirjausMyynti(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QLineEdit*, 5> Text1{};
    QLabel* Panel3D1 = nullptr;  // "Maksamatta"
    QLabel* Panel3D2 = nullptr;  // "Valittu maksettavaksi"
    QPushButton* Btn_Valitse = nullptr;
    QPushButton* Btn_Kirjaa = nullptr;
    QPushButton* Command1 = nullptr;

    Money ValittuSumma() const { return valittu_; }
    bool selectionMode() const { return selectionMode_; }
    // The grid's rows with the invoice each keeps.
    std::vector<MaksettavaRivi> rivit() const;
    std::int64_t laskunro(int row) const { return numbers_.at(std::size_t(row - 1)); }
    void setSelected(int row, bool on);

    void Btn_Valitse_Click();
    void Btn_Kirjaa_Click();
    void Command1_Click();
    void Combo1_Click();
    void LaskeValittuSumma();
    void LaskeMaksamattaSumma();
    MaksuaineistoSyote syote() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillGrid();
    QString tag_;
    Money valittu_;
    bool selectionMode_ = true;
    std::vector<std::int64_t> numbers_;  // the invoice of each grid row
    QSet<int> picked_;                   // the rows picked for payment
    bool settingPicks_ = false;          // the grid's selection being set from picked_
    void clearPicked();
};

}  // namespace kx::invoicing
