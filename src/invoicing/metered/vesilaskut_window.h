#pragma once

// The invoice-generation window of the metered kinds: the batch's header
// boxes, the phases, the meter list with its filters, search and selection,
// and the run and batch-deletion buttons.

#include "invoicing/metered/generation.h"
#include "invoicing/metered/generation_meters.h"
#include "platform/db/database.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {
class BatchBoxesPanel;
}

namespace kx::invoicing::metered {

class Vesilaskut : public QDialog {
    Q_OBJECT
  public:
    explicit Vesilaskut(QWidget* parent = nullptr);
    ~Vesilaskut() override;

    // Opens the company database and fills the window; false when the
    // database cannot be opened.
    bool loadWindow();
    void HaeMaarittely();
    void TallennaMaarittely();
    void HaeMittarit();
    void HaeAsiakasryhmat();
    // Selects the next meter the search text finds after row (0: a new search).
    void SearchTxt(int row);
    // F3 in the search box: goes on after the first selected row, if any.
    void searchNext();
    // The selection label and "&Valintojen poisto" after the selection changed.
    void selectionCount();
    void clearSelection();
    // What the run reads from the window.
    GenerationRun runValues() const;
    void runGeneration();
    void runDeletion();

    BatchBoxesPanel* Frame1 = nullptr;  // "Laskujen tiedot": Text1(0) to Text1(6)
    QLineEdit* Text1_7 = nullptr;       // "Arviot vähennetään alkaen"
    QCheckBox* cbPerusmaksut = nullptr;
    QCheckBox* cbMuutmaksut = nullptr;
    QCheckBox* cbTasauslaskutus = nullptr;
    QCheckBox* cbArviolaskutus = nullptr;
    QCheckBox* cbNaytaVainLaskutettavat = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* LblValittuja = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWindow();
    void selectOnly(int row);
    // The placement and the header boxes are stored once, however it closes.
    void closing();

    platform::db::Database db_;
    QString settingsFile_;
    QList<MeterListRow> listed_;
    bool saved_ = false;
};

// Registers the window with the command dispatcher under "Vesilaskut": shown
// modeless, or modally when the command asks.
void registerVesilaskut();

}  // namespace kx::invoicing::metered
