#pragma once

// "Kustannuspaikat", the cost-centre list the pay-row grid picks from: one
// row per cost centre, a typed character jumps to the next code beginning
// with it, Enter (a double click, the right button) chooses, Esc and the
// close box choose nothing. The window stays loaded, hidden, between uses
// and opens on the row chosen last.

#include <QDialog>
#include <QString>

namespace kx::platform::db {
class Database;
}
namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll {

class KPHaku : public QDialog {
    Q_OBJECT
  public:
    explicit KPHaku(QWidget* parent = nullptr);
    ~KPHaku() override;

    // Loads the cost centres of the database in code order; their number.
    int HaeKPaikat(platform::db::Database& db);
    // The jump search from the row after the current one, round to the one
    // before it; the current row is never examined.
    void EtsiKPaikka(const QString& text);

    // The chosen code, empty when nothing was chosen.
    QString tag() const { return tag_; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);

    platform::grid::SpreadGrid* Grid1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void choose();
    QString tag_;
    int remembered_ = 0;
    int current_ = 0;
};

}  // namespace kx::payroll
