#pragma once

// The price-change window: a ticked list of fee types whose current prices
// and VAT are carried into the standing billing rows.

#include "platform/datacontrol/data_control.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::metered {

class Vesilaskut_hintamuutokset : public QWidget {
    Q_OBJECT
  public:
    explicit Vesilaskut_hintamuutokset(QWidget* parent = nullptr);
    ~Vesilaskut_hintamuutokset() override;

    void Form_Load();
    // The opening steps for the dispatcher; false when the window is to be unloaded.
    bool open();
    void HaeMaksulajit();
    void Maksulajivalinnat(int column, int value);
    QStringList tickedCodes() const;
    void naytaHintamuutokset();    // Command1
    void paivitaHintamuutokset();  // Command4

    QGroupBox* Frame2 = nullptr;
    QCheckBox* cbNaytaVainXMaksulajit = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    // What a change applies to: it has no date of its own.
    QLabel* lblVoimassa = nullptr;
    platform::DataControl Data1;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

Vesilaskut_hintamuutokset* hintamuutoksetWindow();

}  // namespace kx::invoicing::metered
