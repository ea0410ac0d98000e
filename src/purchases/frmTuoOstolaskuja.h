#pragma once

// The Finvoice import window: fetches the operator's purchase invoices
// through the relay or opens a Finvoice file, shows them marked against the
// ledger, shows one as its image or laid out by the style sheet, and saves
// the marked ones into the purchase ledger.

#include "purchases/import.h"

#include <QDate>
#include <QPoint>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}
namespace kx::runtime {
class webBrowser2;
}

namespace kx::purchases {

class frmTuoOstolaskuja : public QWidget {
    Q_OBJECT
  public:
    explicit frmTuoOstolaskuja(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void cmdDownloadXmlFiles_Click();
    void cmdOpenFile_Click();
    void cmdShow_Click();
    void cmdSave_Click();
    void Command1_Click();
    void CheckNaytaSalasana_Click();
    void cmdDatePicker1_Click() { pickDate(txtDateFrom); }
    void cmdDatePicker2_Click() { pickDate(txtDateTo); }
    void txtDateFrom_LostFocus() { checkDateBox(txtDateFrom); }
    void txtDateTo_LostFocus() { checkDateBox(txtDateTo); }

    // The grid as the window holds it, and its display in vaSpread1.
    ImportGrid& grid() { return grid_; }
    void showGrid();
    // The settings text of the window (company-specific, in the working folder).
    QString settingsFile() const { return settingsFile_; }

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text0_1 = nullptr;  // "Käyttäjätunnus"
    QLineEdit* Text0_2 = nullptr;  // "Salasana"
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QComboBox* comboMaxInvCnt = nullptr;
    QLineEdit* txtDateFrom = nullptr;
    QLineEdit* txtDateTo = nullptr;
    QToolButton* cmdDatePicker1 = nullptr;  // the calendar of txtDateFrom
    QToolButton* cmdDatePicker2 = nullptr;  // and of txtDateTo
    QPushButton* cmdDownloadXmlFiles = nullptr;
    QLineEdit* txtKansio = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* Command1 = nullptr;  // "Tyhjennä taulukko"
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

    // How the relay is reached, the web page window shown and the file
    // chosen; tests replace them.
    RelaySend relay;
    std::function<void(runtime::webBrowser2&)> showBrowser;
    // The files of "Tuo tiedostosta", several at once; empty when cancelled.
    std::function<QStringList(const QString& current)> chooseFiles;
    // Shows the calendar placed at the point and gives the day picked, or
    // an invalid date when the user cancelled; tests replace it.
    std::function<QDate(const QPoint& at)> pickDay;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setControlsEnabled(bool on);
    void saveCredentials();
    void pickDate(QLineEdit* box);
    void checkDateBox(QLineEdit* box);
    QString tag_;
    QString settingsFile_;
    ImportGrid grid_;
};

}  // namespace kx::purchases
