#pragma once

// "Asiakastietojen poisto": the customers that no invoice, delivery address,
// billing row, meter or invoice template names, listed, and deleted all at
// once with the window's button.

#include <QDialog>

class QPushButton;

namespace kx::platform {
class DataControl;
}
namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::admin {

class frmAsiakkPoisto : public QDialog {
    Q_OBJECT
  public:
    explicit frmAsiakkPoisto(QWidget* parent = nullptr);

    // Binds Data1 to the current database and lists the customers; the
    // number listed. Throws the engine's error when the list cannot be read.
    int loadList();

    void Command1_Click();

    platform::DataControl* Data1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QPushButton* Command1 = nullptr;

  private:
    void fillGrid();
};

}  // namespace kx::admin
