#pragma once

// "Lähetetyn alv-ilmoituksen tiedot": the fields of one sent record (code,
// description, value) and its transfer state. Its users fill it and show it;
// it stays loaded and is refilled by each later view.

#include "filings/vat/record_text.h"

#include <QDialog>

class QPlainTextEdit;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::filings::vat {

class frmAlvilmoitus : public QDialog {
    Q_OBJECT
  public:
    explicit frmAlvilmoitus(QWidget* parent = nullptr);

    // Empties the grid, fills one row per record row, puts the state into
    // Text1 and shows the window, modeless.
    void showRecord(const RecordRows& rows, const QString& state);

    platform::grid::SpreadGrid* vaSpread3 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
};

}  // namespace kx::filings::vat
