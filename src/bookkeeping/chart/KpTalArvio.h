#pragma once

// Budgets and last period's amounts by cost centre: a cost centre chosen
// from the list, its accounts in the grid, amounts written back as each
// cell's editing ends, and the two commands that keep the cost-centre
// accounts in step with the chart and fill last period's amounts.

#include "platform/datacontrol/data_control.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

class KpTalArvio : public QDialog {
    Q_OBJECT
  public:
    explicit KpTalArvio(QWidget* parent = nullptr);
    ~KpTalArvio() override;

    void Form_Load();
    void Combo1_Click();
    void Command3D5_Click();  // the account update
    void Command3D7_Click();  // the previous-period update
    // The English edition's account update, also run by the department sums.
    void UpdateDepAccounts();
    // The code of the chosen cost centre, whole.
    QString chosenCentre() const;

    QPushButton* Command3D5 = nullptr;
    QPushButton* Command3D7 = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* Panel3D2 = nullptr;
    // Which sign the amounts take, under the grid.
    QLabel* lblSign = nullptr;
    QComboBox* Combo1 = nullptr;
    platform::grid::SpreadGrid* Grid1 = nullptr;
    platform::DataControl Data1;

  protected:
    // Every way out (Close, the window's X, Esc) ends here: an amount still
    // being typed is stored first, as when its cell is left.
    void done(int result) override;

  private:
    void writeBack(int col, int row);
    void finnishUpdate();
    bool english_ = false;
};

void registerCostCentreOpener();

}  // namespace kx::bookkeeping
