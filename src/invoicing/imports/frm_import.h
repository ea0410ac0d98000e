#pragma once

// The product and price import window "Tietojen tuonti laskutusohjelmaan":
// a product file and a price file, each checked line by line (new, changed,
// unchanged) and stored, with an interruption between lines.

#include "invoicing/imports/product_lines.h"
#include "platform/db/database.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::imports {

class frmImport : public QWidget {
    Q_OBJECT
  public:
    explicit frmImport(QWidget* parent = nullptr);
    ~frmImport() override;

    bool open();
    void Form_Load();
    void InitvaSpreadCols();
    void cmdEnable(bool on);
    void cmdOpenFile_Click(int slot);
    void cmdImport_Click(int slot);  // check run
    void cmdSave_Click(int slot);    // store run
    void cmdCancel_Click();
    void cmdHelp_Click();
    // One run over one file (mode 0 check, 1 store).
    void ImportText(const QString& fileName, int mode, int slot);

    std::array<QLineEdit*, 2> txtFilename{};
    std::array<QPushButton*, 2> cmdOpenFile{};
    std::array<QPushButton*, 2> cmdImport{};
    std::array<QPushButton*, 2> cmdSave{};
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::grid::SpreadGrid* vaSpread_Input = nullptr;

    std::function<QString(const QString&)> chooseFile;
    // The shared pick list for a name pattern with several matches; a test
    // replaces it. Gets the caption and the sorted names, gives the choice.
    std::function<QString(const QString&, const QStringList&)> pickFile;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString settingsFile() const;
    void runFile(int slot, int mode);
    platform::db::Database db_;
    ProductCatalogue catalogue_;  // read by the first run, kept for the window's life
};

frmImport* frmImportWindow();

}  // namespace kx::invoicing::imports
