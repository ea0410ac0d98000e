#pragma once

// The batch invoicing window of the membership and contract kinds: the
// customers' billing rows with a tick per row and per fee type, the batch
// boxes, and the batch and one-customer runs and the batch deletion.

#include "invoicing/contracts/billing_grid.h"
#include "platform/db/database.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class BatchBoxesPanel;

class Laskujen_muodostus : public QWidget {
    Q_OBJECT
  public:
    explicit Laskujen_muodostus(QWidget* parent = nullptr);
    ~Laskujen_muodostus() override;

    bool open();
    void HaeAsiakasryhmat();
    void HaeMaksulajit();
    void HaeAsiakkaat();
    void Maksulajivalinnat(int column, int value);
    void PaivitaValinnat(int column, const QString& feeType, int value);
    void search();

    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    BatchBoxesPanel* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblValittuja = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QMenu* mnuLaskutus = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWindow();
    void customerTotal(int row);
    void runInvoices(int row);
    void runDeletion();

    platform::db::Database db_;
    QString settingsFile_;
    bool loading_ = false;
};

Laskujen_muodostus* laskujenMuodostusWindow();

}  // namespace kx::invoicing
