#pragma once

// "Raportin vienti": the small modal window in which the user names the file
// a report is exported to. It proposes a name made of the report's title in
// the folder and type last used for this company, and accepts only a PDF or
// .xlsx name in an existing folder that may receive output. The caller shows
// it modally and reads tag() and txtFileName; an accepted name hides the
// window, the caller deletes it.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx::dispatch {

class rptExport : public QDialog {
    Q_OBJECT
  public:
    // reportTitle is the criteria dialog's caption.
    explicit rptExport(const QString& reportTitle, QWidget* parent = nullptr);
    ~rptExport() override;

    QString tag() const { return tag_; }  // "Ok" when a name was accepted

    // The proposed base name of a title: blanks, "-" and "/" become "_",
    // points go, and one pass turns "__" into "_".
    static QString baseNameOf(const QString& title);
    // The remembered settings file of the current company.
    static QString settingsFile();

    void Combo1_Click();
    void cmdBrowseFile_Click();
    // Checks the name; accepted, it is remembered and the window hidden.
    void cmdExport_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QToolButton* cmdBrowseFile = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* cmdExport = nullptr;

  private:
    void Form_Load(const QString& reportTitle);
    void tell(const QString& finnish, const QString& english, bool translated = true);
    QString tag_;
};

}  // namespace kx::dispatch
