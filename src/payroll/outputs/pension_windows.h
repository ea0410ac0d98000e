#pragma once

// The windows of the older pension reports: FrmTel writes the TEL annual
// earnings report of a target year as a file of 80-character records;
// FrmLel shows the company's LEL/TaEL identifiers and settings, and its
// save answers that the report is not defined.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::payroll::outputs {

class FrmTel : public QWidget {
    Q_OBJECT
  public:
    explicit FrmTel(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Builds the records into Text3 and, when every employee was written,
    // saves the file and names it.
    void MuodostaTelIlmoitus();
    void Command1_Click();

    QLineEdit* TxtKohdevuosi = nullptr;
    QComboBox* Combo1 = nullptr;  // the action, locked on "Vuosi-ilmoitus"
    QLineEdit* TxtTiedosto = nullptr;
    QLineEdit* txtRahayksikko = nullptr;  // Text0(5)
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Text3 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    QString tag_;
};

class FrmLel : public QWidget {
    Q_OBJECT
  public:
    explicit FrmLel(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    void Command1_Click();  // LelTilitysPuuttuu

    QLineEdit* txtAsiakasnumero = nullptr;  // Text0(0)
    QLineEdit* txtLyTunnus = nullptr;       // Text0(1)
    QLineEdit* TxtYhtio = nullptr;
    QLineEdit* Txtpvm = nullptr;
    QLineEdit* TxtMaksukk = nullptr;
    QLineEdit* TxtTiedosto = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtRahayksikko = nullptr;  // Text0(5)
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Text3 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString tag_;
    bool loaded_ = false;  // the settings were read, so closing writes them back
};

// The settings files, in the working folder.
inline const QString kTelSettings = QStringLiteral("teltili.ini");
inline const QString kLelSettings = QStringLiteral("leltili.ini");

void registerPensionReportWindows();

}  // namespace kx::payroll::outputs
