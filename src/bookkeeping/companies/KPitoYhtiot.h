#pragma once

// The company window in its selection form ("Yhtiön valinta", "Select
// Company"): one row per company, only its number and name showing; Enter
// or a double click on a row makes that row's database current. The file
// name, period title and year stay in hidden columns for the choice.

#include "bookkeeping/companies/company_files.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QWidget;

namespace kx::bookkeeping {

class KPitoYhtiot : public QDialog {
    Q_OBJECT
  public:
    explicit KPitoYhtiot(bool english, QWidget* parent = nullptr);
    ~KPitoYhtiot() override;

    // Fills the grid; the row of currentFile's company becomes active.
    void setRows(const QList<CompanyRow>& rows, const QString& currentFile);
    // The file of the chosen row, empty when the window closed otherwise.
    QString chosenFile() const { return chosen_; }

    QTableWidget* Spread1 = nullptr;
    QWidget* Panel3D2 = nullptr;  // the button panel, hidden for the selection
    QLabel* Panel3D3 = nullptr;   // the status panel

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void chooseRow(int row);
    QString section() const;
    bool english_;
    QString chosen_;
};

// Makes a chosen row's database current: TietokantaPolku, NykyinenYhtio and
// the remembered period of the company; false when it already was.
bool valitseYhtio(const CompanyRow& row, const QString& folder, const QString& iniPath);

// Registers "YhtionValinta": "Yhtiö" and "Company" offer the company list,
// "Tilit" still opens the chart of accounts.
void registerCompanySelection();

}  // namespace kx::bookkeeping
