#pragma once

// The sister firm's fleet billing window: the fleet system's locator table
// pasted into the fleet grid, cleaned and counted, each company matched to
// a billing customer of the current company database, and the fleet and
// billed locator counts side by side in the result grid.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::tools::billing {

class YllapitolaskutusKX : public QWidget {
    Q_OBJECT
  public:
    explicit YllapitolaskutusKX(QWidget* parent = nullptr);

    void Form_Load();
    void cmdTuoLeiketaulusta_Click();
    void cmdTyhjenna_Click();
    void cmdTuoPaikantimet_Click();
    void cmdPoistaTyhjat_Click();
    void cmdTallenna_Click();
    void cmdLaskeLkm_Click();
    void cmdHaeYhtiot_Click();
    void cmdHaeLaskutusrivit_Click();
    void cmdSimilarity_Click();
    void cmdKesksytys_Click();

    // The result grid's file: every "." of the fleet grid's file gets a "2".
    static QString resultFileName(const QString& fleetFile);

    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdKesksytys = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kx::tools::billing
