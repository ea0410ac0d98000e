#pragma once

// "Yhtiöiden ja tietokantojen siirto palvelimelle": the transfer of the
// company databases of the working folder to the web programs. The grid on
// the first tab shows the rows of the transfer model; the run, the check
// and the discovery work on the model and the window shows it afterwards.

#include "admin/webtransfer/transfer_run.h"

#include <QDialog>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::admin::webtransfer {

// The small "Tietoja haetaan" window shown while the databases are listed.
class frmOdota : public QDialog {
  public:
    explicit frmOdota(QWidget* parent = nullptr);
};

class frmConversionKP : public QWidget {
  public:
    explicit frmConversionKP(QWidget* parent = nullptr);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void Form_Load();
    void ForminLukitus(bool lock);
    void ShowProgress();
    void TextToLog(const QString& message);
    void ruksaaLahetettavat();
    void HaeTietokannat();

    void cmdLaheta_Click();
    void cmdTarkista_Click();
    void cmdCancel_Click();
    void cmdNaytaSqlSkripti_Click();
    void optionTest_Click(int option);
    void cboVuosi_Click();
    void chkPiilotavanhat_Click();

    // The run's services; tests replace them.
    TransferServices services = programServices();
    TransferWindow model;
    bool debugSetup = false;

    QGroupBox* Frame8 = nullptr;
    std::array<QRadioButton*, 3> optionTest{};
    QCheckBox* chkTestiId = nullptr;
    QLineEdit* txtUrlFile = nullptr;
    QLineEdit* txtDomain = nullptr;
    QPushButton* cmdNaytaSqlSkripti = nullptr;
    QPushButton* cmdVanhaSiirto = nullptr;  // the older transfer, in the debugging set-up
    QPushButton* cmdTarkista = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 4> optValinnat{};
    QComboBox* cboVuosi = nullptr;
    QCheckBox* chkPiilotavanhat = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text0_1 = nullptr;  // "Tunnus"
    QLineEdit* Text0_2 = nullptr;  // "Salasana"
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QLabel* lblCompanyId = nullptr;
    QLineEdit* txtCompanyID = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Selection selection() const;
    void showGrid();
    void readGrid();
    void toModel();
    void fromModel();
    void runLaheta(const QString& mode);
    void setOptionTexts();
    QString ohjeText() const;

    QString tag_;
    frmOdota* odota_ = nullptr;
};

void registerTransferWindow();

}  // namespace kx::admin::webtransfer
