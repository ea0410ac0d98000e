#pragma once

// The vendor's annual-fee billing window: the products invoiced in the
// reference year, the customer-group legend, the monthly-fee replacement
// and the annual-fee rows, and the way to the fleet billing window. The
// commands work on the vendor's billing database through a handle of their
// own; the current company stays as it was.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace kx::tools::billing {

class Yllapitolaskutus : public QWidget {
    Q_OBJECT
  public:
    explicit Yllapitolaskutus(QWidget* parent = nullptr);

    void Form_Load();
    void Command2_Click();  // monthly-fee replacement
    void Command7_Click();  // annual-fee rows
    void cmdPaikantimet_Click();

    QPushButton* Command2 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdPaikantimet = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

// The customer-group legend of the window.
QString customerGroupLegend();

// Opens the window (one at a time), or brings it forward.
void openYllapitolaskutus();
// Opens the fleet billing window, or brings it forward.
void openYllapitolaskutusKX();
void registerYllapitolaskutus();

}  // namespace kx::tools::billing
