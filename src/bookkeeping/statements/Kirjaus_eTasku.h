#pragma once

// The receipt window "Kirjaus eTaskusta": reads the receipt service's CSV
// export into its grid, shows the voucher and date ranges and the sums, and
// posts the rows as vouchers after their check. Opened modally from the
// voucher window, whose journal view follows when vouchersAdded() is true.

#include "bookkeeping/journal/journal_names.h"
#include "platform/db/database.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping::statements {

class Kirjaus_eTasku : public QDialog {
    Q_OBJECT
  public:
    Kirjaus_eTasku(platform::db::Database db, const QString& tulosTili, QWidget* parent = nullptr);

    // Reads the file into the grid (an empty or missing file leaves it
    // empty) and recomputes the sums.
    void readFile(const QString& path);
    void LaskeTositeSummat();
    // The button "Kirjaa": check, post, and on success hide the window.
    void cmdKirjaa_Click();
    void cmdHelp_Click();
    bool vouchersAdded() const { return added_; }

    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdGetFileName = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QCheckBox* CheckNaytaSalasana = nullptr;
    QPushButton* cmdHae = nullptr;
    std::array<QLineEdit*, 5> Text1{};
    QPushButton* cmdKirjaa = nullptr;
    QPushButton* cmdHelp = nullptr;
    platform::grid::SpreadGrid* Spread1 = nullptr;

  protected:
    void done(int result) override;

  private:
    platform::db::Database db_;
    QString tulosTili_;
    bool added_ = false;
};

}  // namespace kx::bookkeeping::statements
