#pragma once

// The preview of a posting from another program: the proposed voucher rows
// in the voucher grid's twelve columns, the voucher number and date, and the
// debit, credit and difference totals. Ok hands the rows to the voucher
// window; Peruuta, Esc and the frame drop them. The window keeps its
// placement and has no database access.

#include "bookkeeping/journal/journal.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

class Kirjaus_tiedonsiirto : public QDialog {
    Q_OBJECT
  public:
    explicit Kirjaus_tiedonsiirto(QWidget* parent = nullptr);
    ~Kirjaus_tiedonsiirto() override;

    void setRows(const QList<VoucherRow>& rows);
    // Rows 1 to the last holding data, column for column.
    QList<VoucherRow> rows() const;
    // Shows the debit and credit totals of the grid and their difference.
    void LaskeTositeSummat();
    // "Ok" after the Ok button, empty otherwise.
    QString answer() const;

    platform::grid::SpreadGrid* Spread1 = nullptr;
    std::array<QLineEdit*, 2> Text1{};  // 0 the voucher date, 1 the number
    std::array<QLabel*, 3> Panel3D7{};  // debit, credit, difference
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void done(int result) override;
};

}  // namespace kx::bookkeeping
