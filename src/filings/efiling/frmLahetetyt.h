#pragma once

// The sent-items window: the logged transfers of one form number (Id,
// period, period length, form number, form, time), and "Näytä lähetetyt
// tiedot" (the menu, a double click or the right button's menu) opens the
// sent text of the active row in the text window.

#include <QDialog>

class QMenu;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::filings::efiling {

class frmLahetetyt : public QDialog {
    Q_OBJECT
  public:
    explicit frmLahetetyt(QWidget* parent = nullptr);

    // Fills the grid with the log rows of the form number (HaeTyviLahetykset).
    void HaeTyviLahetykset(const QString& lomakenumero);
    // The sent text of the active row in frmTiedot; nothing without one.
    void menuNayta_Click();

    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QMenu* nayta = nullptr;
};

// The sent-items window of a form number, captioned as given, shown modally
// (the shell's sentItems hook).
void naytaLahetetyt(const QString& lomakenumero, const QString& otsikko);

}  // namespace kx::filings::efiling
