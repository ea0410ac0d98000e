#pragma once

// The tax cards of the persons a pay import stopped at, completed in one
// grid: one row per person (identity code and name shown, locked), the
// withholding method from its list and the percentages and income limit
// typed. "Tallenna" stores every row that names a method, all in one
// transaction, or nothing when a row is wrong; the import is then saved
// again.

#include "payroll/imports/tax_cards.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::imports {

class VerokorttienTaydennys : public QDialog {
    Q_OBJECT
  public:
    VerokorttienTaydennys(platform::db::Database& db, std::vector<MissingTaxCard> employees,
                          QWidget* parent = nullptr);

    void cmdTallenna_Click();
    // The number of cards stored by the last save.
    int stored() const { return stored_; }

    QLabel* Label1 = nullptr;
    platform::grid::SpreadGrid* Grid1 = nullptr;
    QPushButton* cmdTallenna = nullptr;
    QPushButton* cmdPeruuta = nullptr;

  private:
    platform::db::Database& db_;
    std::vector<MissingTaxCard> employees_;
    int stored_ = 0;
};

}  // namespace kx::payroll::imports
