#pragma once

// The billing-data window of contract invoicing: fee types, the customers'
// billing rows for a billing month, the batch boxes, and the actions that
// add, refresh and remove billing rows, write and delete a batch of
// invoices; for a company with the sales follow-up, the forecast, the seller
// update and the sales reports.

#include "invoicing/contracts/billing_grid.h"
#include "platform/db/database.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class BatchBoxesPanel;

class Laskutustiedot : public QWidget {
    Q_OBJECT
  public:
    explicit Laskutustiedot(QWidget* parent = nullptr);
    ~Laskutustiedot() override;

    // The opening steps; false when the company database cannot be opened.
    bool open();

    void HaeMaarittely();
    void TallennaMaarittely();
    void HaeAsiakasryhmat();
    void HaeTuoteryhmat();
    void HaeMaksulajit();
    void Maksulajivalinnat(int column, int value);
    // The billing grid for the invoice-date box; row > 0 refreshes that
    // row's customer block only.
    // False when the grid could not be loaded (the failure has been told).
    bool reloadBillingGrid(int row = 0);
    void LaskeEnnuste();
    void printSalesReport(int index);
    void search(bool next);

    platform::grid::SpreadGrid* vaSpread1 = nullptr;  // billing rows
    platform::grid::SpreadGrid* vaSpread2 = nullptr;  // fee types
    platform::grid::SpreadGrid* vaSpread3 = nullptr;  // summary
    BatchBoxesPanel* Frame6 = nullptr;
    QGroupBox* FrameVexmo = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* cbNaytaVainLaskutettavat = nullptr;
    QCheckBox* cbNaytaVainXMaksulajit = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* Command7 = nullptr;  // "&Muodosta laskut"
    QPushButton* Command6 = nullptr;  // "&Poista laskuerä"
    QMenu* mnuMaksulajit = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void invoiceDateLeft();
    void buildWindow();
    void showBillingRows();
    void showSummary(const BillingTotals& totals);
    QStringList tickedFeeTypes() const;
    bool netPricing() const;
    void runInvoices(int row);
    void runDeletion();
    void addFeeTypes(int row);
    void changeFeeTypes(const QString& toiminto, int row);
    void updateSellers();

    platform::db::Database db_;
    QString settingsFile_;
    QList<BillingGridRow> rows_;  // what the billing grid shows
    QString loadedDate_;          // the invoice date the grid was loaded for
    bool loaded_ = false;
};

// The one window of its kind: created at the first command, shown again at
// the next.
Laskutustiedot* laskutustiedotWindow();

}  // namespace kx::invoicing
