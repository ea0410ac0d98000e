#pragma once

// The vendor's usage-fee billing window: the usage table read from its
// file, the price list, the invoice lines with their totals and marks, and
// the buttons that add the missing customers and write the invoices. It
// works on the current company, which must be the vendor's billing
// database, through a handle of its own.

#include "tools/billing/billing_settings.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QLabel;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::tools::billing {

class frmKXLaskutus : public QWidget {
    Q_OBJECT
  public:
    explicit frmKXLaskutus(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The buttons' operations.
    void cmdLueCSVtiedosto_Click();
    void cmdTallennaCSV_Click();
    void cmdLaajenna_Click();
    void cmdNayta_Click();
    void cmdNaytaAs_Click();
    void cmdLisaaAs_Click();
    void cmdTallenna_Click();
    void cmdYllapito_Click();
    // F7: the next billed party by the search text.
    void searchNext();

    QLineEdit* txtPaiva = nullptr;
    QLineEdit* txtKausi = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblHinnasto = nullptr;
    platform::grid::SpreadGrid* vaSpreadHinnat = nullptr;
    platform::grid::SpreadGrid* vaSpreadLaskutettavat2 = nullptr;
    platform::grid::SpreadGrid* vaSpread_Input = nullptr;
    QPushButton* cmdYllapito = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillPriceList(const BillingSettings& settings);
    void showLog(const QString& file);
    QString tag_;
};

// Registers the billing windows with the dispatcher and the register
// window's check of the vendor's own company.
void registerBillingWindows();
// Whether the current company is the vendor's own (by its business ID).
bool isVendorCompany();

}  // namespace kx::tools::billing
