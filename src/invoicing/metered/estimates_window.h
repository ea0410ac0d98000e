#pragma once

// The estimate-review window: every estimate row of the meters beside the
// meter's latest measured period, the new estimate for one billing period,
// its report, and the save of the new estimates.

#include "platform/db/database.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::metered {

class frmArvio : public QWidget {
    Q_OBJECT
  public:
    explicit frmArvio(QWidget* parent = nullptr);
    ~frmArvio() override;

    void Form_Load();
    // The opening steps for the dispatcher; false when the window is to be unloaded.
    bool open();
    void HaeMittarit();
    void HaeArviot();
    void HaeAsiakasryhmat();
    void SearchTxt(int start);
    void searchNext();  // F3
    void naytaRaportti(int index);
    void tallenna();

    int laskutuskertoja() const;
    int desimaalit() const;

    QPushButton* cmdTallenna = nullptr;
    QPushButton* cmdNaytaRaportti[2] = {nullptr, nullptr};
    QLineEdit* txtSearch = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    platform::db::Database db_;
};

frmArvio* frmArvioWindow();

}  // namespace kx::invoicing::metered
