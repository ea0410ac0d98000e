#pragma once

// The two pay import windows: "Palkkojen tuonti 1" takes pay rows and
// "Palkkojen tuonti 2" referee match fees from a text file (or a
// spreadsheet paste) into a grid, from which "Tallenna" makes the pays of
// one payment batch; "Laske" computes the batch and "Poista maksuerä"
// removes one. One window does both; the second adds the payment kind and
// the six pay-type links it keeps per company.

#include "payroll/imports/import_links.h"
#include "payroll/imports/import_reader.h"
#include "payroll/imports/import_save.h"

#include <QString>
#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::imports {

class PayImportWindow : public QWidget {
    Q_OBJECT
  public:
    PayImportWindow(ImportKind kind, QWidget* parent);
    ~PayImportWindow() override;

    ImportKind kind() const { return kind_; }
    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void cmdGetFileName_Click();
    void cmdImport_Click();
    void cmdSaveToDB_Click();
    void cmdLaske_Click();
    void cmdPoistaMaksuera_Click();
    void cmdOhje_Click();
    // Window 2: the six link lists from the pay types.
    void haePalkkalajit();

    // The grid's rows up to the last with any content, as texts.
    std::vector<QStringList> gridRows() const;
    // Window 2's link of row i (0 to 5): its text and the entry it names.
    PayTypeLink link(int row) const;

    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdGetFileName = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdSaveToDB = nullptr;
    QPushButton* cmdPoistaMaksuera = nullptr;
    QPushButton* cmdLaske = nullptr;
    QPushButton* cmdOhje = nullptr;
    QLabel* Label3 = nullptr;
    platform::grid::SpreadGrid* vaSpread_Input = nullptr;
    // Window 2 only.
    QComboBox* Combo1 = nullptr;
    std::array<QLineEdit*, 6> Text1{};
    std::array<QLineEdit*, 6> Text2{};
    std::array<QComboBox*, 6> Combo2{};

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* buildLinkBlock();
    void prepareGrid();
    void showReading(const ImportReading& reading);
    // Runs a command that may add, compute or delete pays on the company's
    // database (true when it did); the windows open on pays are then told,
    // and an open pay slip window reads its pays again.
    template <typename F>
    void changePays(F command);
    QString placement() const;

    ImportKind kind_;
    QString tag_;
    QString settingsFile_;  // fixed when the window opens
};

class frmPalkkojenTuonti1 : public PayImportWindow {
    Q_OBJECT
  public:
    explicit frmPalkkojenTuonti1(QWidget* parent = nullptr)
        : PayImportWindow(ImportKind::PayRows, parent) {}
};

class frmPalkkojenTuonti2 : public PayImportWindow {
    Q_OBJECT
  public:
    explicit frmPalkkojenTuonti2(QWidget* parent = nullptr)
        : PayImportWindow(ImportKind::RefereeFees, parent) {}
};

// Registers both windows with the dispatcher.
void registerPayImportWindows();

}  // namespace kx::payroll::imports
