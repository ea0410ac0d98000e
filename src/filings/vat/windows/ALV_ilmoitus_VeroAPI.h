#pragma once

// "ALV-yhteenvetoilmoitus (VeroAPI)": the EU sales summary of a month, built
// from the sales invoices into the record grid, filed through the VAT REST
// relay, saved as a record file, printed as the month's EU sales, and the
// summaries sent earlier listed and shown.

#include "filings/vat/eu_summary.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::filings::vat {

class frmAlvilmoitus;

class ALV_ilmoitus_VeroAPI : public QWidget {
    Q_OBJECT
  public:
    explicit ALV_ilmoitus_VeroAPI(QWidget* parent = nullptr);
    ~ALV_ilmoitus_VeroAPI() override;

    void Form_Load();
    void InitForm();
    void NaytaKkVVVV();

    void cmdNayta_Click();
    virtual void cmdLaheta_Click();
    virtual void cmdHaeIlmoitukset_Click();
    void cmdTallenna_Click();
    void cmdTulosta_Click();
    void cmdOpenFile_Click();
    void cmdOhje_Click();
    // Fills the list of sent summaries from the relay's answer.
    void vieTaulukkoon(const QString& sData);
    // The "Näytä" button of a row of the list.
    void showSentRecord(int row);
    QString HaeDataALVYVI() const;
    void TextToLog(const QString& text);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QDate tanaan = QDate::currentDate();
    // The grid holds a complete record (not the template, nor the list).
    bool recordComplete() const { return recordComplete_; }

    QGroupBox* frameTestitila = nullptr;
    QCheckBox* chkTest = nullptr;
    QCheckBox* chkPintatesti = nullptr;
    QLineEdit* txtAineistonY = nullptr;
    QLineEdit* txtLahettajanY = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QCheckBox* CheckNaytaSalasana = nullptr;
    QPushButton* cmdOhje = nullptr;
    QLineEdit* Text0 = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdTallenna = nullptr;
    QComboBox* Combo1 = nullptr;  // month
    QComboBox* Combo2 = nullptr;  // year
    QLineEdit* Text1 = nullptr;   // payment month
    QPushButton* cmdNayta = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdHaeIlmoitukset = nullptr;
    QPushButton* cmdTulosta = nullptr;
    QTabWidget* SSTab1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QPlainTextEdit* txtTransferlog = nullptr;
    QPointer<frmAlvilmoitus> details;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The caption; the e-filing API twin of this window names its service.
    virtual void updateCaption();
    void setRecordComplete(bool complete);
    QString sKausi() const;

  private:
    bool recordComplete_ = false;
    QString tag_;
};

}  // namespace kx::filings::vat
