#pragma once

// "Palkkalajit", the pay-type list the pay-row grid picks from: number and
// name of each pay type, a typed character jumps to the next number
// beginning with it, Enter (a double click, the right button) chooses, Esc
// and the close box cancel ("0"). Loaded once per pay slip window, it stays
// hidden between uses and opens on the row chosen last.

#include <QDialog>
#include <QString>

namespace kx::platform::db {
class Database;
}
namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll {

class PlHaku : public QDialog {
    Q_OBJECT
  public:
    explicit PlHaku(platform::db::Database& database, QWidget* parent = nullptr);
    ~PlHaku() override;

    void EtsiPalkkalaji(const QString& text);
    // The chosen pay-type number, "0" after a cancel, empty before any use.
    QString tag() const { return tag_; }
    int startRow() const { return start_; }

    platform::grid::SpreadGrid* Grid1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void choose();
    void address(int row);
    QString tag_;
    int remembered_ = 0;
    int start_ = 1;
};

}  // namespace kx::payroll
