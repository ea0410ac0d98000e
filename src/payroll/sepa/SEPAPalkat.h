#pragma once

// The window of the SEPA salary payment file: the pay date among the five
// latest, its batch, the due date (the bank day before), the file name with
// an optional date stamp, the pays with their total, saving the file and
// showing a saved file's XML text.

#include "payroll/sepa/sepa_salary.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::sepa {

class SEPAPalkat : public QWidget {
    Q_OBJECT
  public:
    explicit SEPAPalkat(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The window's inputs for a build at the given time.
    SalaryFileInput input(const QDateTime& now) const;

    void Combo1_Click();
    void Combo2_Click();
    void txtErapv_LostFocus();
    void cmdDatePicker_Click();
    void CheckLisaaPaivays_Click();
    void Command1_Click();
    void Command2_Click();
    // Builds and lists the pays; the file text when it was built.
    SalaryFileResult NaytaPalkat();

    // The clock of the builds and the stamp; the current time unless a test
    // sets it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QLineEdit* Text0 = nullptr;  // folder and file name
    QCheckBox* CheckLisaaPaivays = nullptr;
    QComboBox* Combo1 = nullptr;  // pay date
    QComboBox* Combo2 = nullptr;  // batch
    QLineEdit* txtErapv = nullptr;
    QToolButton* cmdDatePicker = nullptr;
    QLineEdit* txtMaksetaan = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void loadPayDates();
    void showRows(const SalaryFileResult& result);
    // Lists the pays again when the file name differs from the one listed.
    void relistForFileName();
    QString settingsPath() const;

    QString tag_;
    QString listedFile_;  // the file name the list was built for
    // The stamped name this window last saved under: the next list takes a
    // new stamp instead of offering to overwrite it.
    QString stampedSaved_;
    // The rows the list shows: a save whose build differs (a pay changed
    // meanwhile) shows the new list instead of saving what was not shown.
    std::vector<QStringList> listedRows_;
    // The answer to the question about the pays counted as paid before the
    // files were recorded, for the date, batch and file it was given for:
    // the list and the save that follows it ask once.
    QString paidBeforeKey_;
    bool payPaidBeforeRecords_ = false;
};

// Said when the pays changed after the list was made: the list shows them
// anew, and nothing is saved until the user saves again.
inline const QString kListChangedMessage = QStringLiteral(
    "Palkat ovat muuttuneet luettelon muodostamisen jälkeen. Luettelossa on nyt se, minkä "
    "tiedosto maksaa: tarkista luettelo ja tallenna sen jälkeen uudelleen.");

// The settings text of the window, made company-specific.
inline const QString kSettingsName = QStringLiteral("SEPAPalkat.txt");

// Registers the window's opener with the dispatcher.
void registerSepaSalaryWindow();

}  // namespace kx::payroll::sepa
