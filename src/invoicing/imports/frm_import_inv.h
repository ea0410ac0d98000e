#pragma once

// The order import window "Tilausten tuonti": order rows from a delimited
// file or the clipboard (or pasted) into the grid, looked over, and stored as
// invoices with new customers and missing products.

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::imports {

class frmImportInv : public QWidget {
    Q_OBJECT
  public:
    explicit frmImportInv(QWidget* parent = nullptr);
    ~frmImportInv() override;

    // The opening steps for the dispatcher; false when the window is to be unloaded.
    bool open();
    void Form_Load();
    void cmdGetFileName_Click();
    void cmdImport_Click(int index);  // 1 the file, 2 the clipboard
    void cmdSaveToDB_Click();
    // Fills the grid from an import text; false when no text came.
    void fillGrid(const QString& text);

    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdGetFileName = nullptr;
    QPushButton* cmdImport1 = nullptr;
    QPushButton* cmdImport2 = nullptr;
    QPushButton* cmdSaveToDB = nullptr;
    QLineEdit* txtKausi = nullptr;
    platform::grid::SpreadGrid* vaSpread_Input = nullptr;

    // The file pick; a test replaces it.
    std::function<QString(const QString&)> chooseFile;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString settingsFile() const;
};

frmImportInv* frmImportInvWindow();

}  // namespace kx::invoicing::imports
