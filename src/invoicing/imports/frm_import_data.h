#pragma once

// The customer import window "Asiakastietojen tuonti": customer rows from a
// delimited file or the clipboard into the grid, stored by name into Asiakk.

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::imports {

class frmImportData : public QWidget {
    Q_OBJECT
  public:
    explicit frmImportData(QWidget* parent = nullptr);
    ~frmImportData() override;

    bool open();
    void Form_Load();
    void cmdOpenFile_Click();
    void cmdSave_Click(int index);  // 1 the file, 2 the clipboard
    void cmdSaveToDB_Click();
    void fillGrid(const QString& text);

    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdSave1 = nullptr;
    QPushButton* cmdSave2 = nullptr;
    QPushButton* cmdSaveToDB = nullptr;
    platform::grid::SpreadGrid* vaSpread_Input = nullptr;

    std::function<QString(const QString&)> chooseFile;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString settingsFile() const;
};

frmImportData* frmImportDataWindow();

}  // namespace kx::invoicing::imports
