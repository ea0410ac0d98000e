#pragma once

// The TyEL report window: the monthly or annual TyEL pension report of the
// chosen period as a summary grid and as records, saved as a file or handed
// to the e-filing transfer under form 1001, and the list of earlier
// transfers of that form.

#include "payroll/files/tyel_records.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::outputs {

class TYELTilitys : public QDialog {
    Q_OBJECT
  public:
    explicit TYELTilitys(QWidget* parent = nullptr);

    void Form_Load();
    void InitForm(const QString& unused);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Builds the report of the chosen period into the grid and the text;
    // False when a check or an answer stopped it.
    bool MuodostaTyelAineisto();
    bool TallennaTyelTiedosto();
    QString HaeData();

    void comboAineisto_Click();
    void CheckLisaaPaivays_Click();
    void cmdNayta_Click();
    void cmdTallenna_Click();
    void cmdLaheta_Click();
    void cmdLahetetyt_Click();

    // The kind, year and month chosen.
    files::TyelInput input() const;
    QString savedFileName() const { return savedFile_; }

    // The day of the defaults and the stamp; today unless a test sets it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    QLineEdit* Text0 = nullptr;  // folder and file name
    QCheckBox* CheckLisaaPaivays = nullptr;
    QComboBox* comboAineisto = nullptr;
    QComboBox* comboKk = nullptr;
    QComboBox* comboVuosi = nullptr;
    QPushButton* cmdNayta = nullptr;
    QPushButton* cmdTallenna = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdLahetetyt = nullptr;
    QTabWidget* SSTab1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool build();
    void showReport(const files::TyelReport& report, bool keepLastRow);
    void saveSettings();
    QString settingsPath() const;

    QString tag_;
    QString savedFile_;
    bool settingsSaved_ = false;
};

// The e-filing values of the report.
inline const QString kTyelFormNumber = QStringLiteral("1001");
// The settings text of the window, made company-specific.
inline const QString kTyelSettings = QStringLiteral("ELMATYEL.FLD");

void registerTyelReportWindow();

}  // namespace kx::payroll::outputs
