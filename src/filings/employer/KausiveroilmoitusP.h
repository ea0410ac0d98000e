#pragma once

// "Omavero, veroilmoitus, työnantajasuoritukset": the employer's periodic
// return of a month, a quarter or a calendar year, computed from the pays
// into its record (VSRTASKV) and printed as "Kausiveroilmoitus_p.rpt".

#include "filings/efiling/record_text.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::filings::employer {

class KausiveroilmoitusP : public QWidget {
    Q_OBJECT
  public:
    explicit KausiveroilmoitusP(QWidget* parent = nullptr);

    void Form_Load();
    // Prepares the window for the return type: the period lists and their
    // defaults, the settings of KAUSIVERO.FLD and the empty record.
    void InitForm(const QString& tyyppi);

    void ComboIlmoitusjakso_Click();
    // A changed period or year empties the record; the print computes it.
    void kausiMuuttui();
    // Computes the chosen period's return into the record; false after the
    // computation's message.
    bool cmdNayta_Click();
    void cmdTulosta_Click();
    // The record computed (its first value is "VSRTASKV").
    bool laskettu() const;

    // The report command of the print: "Function=Report", the report file
    // and one "FORMULA=" line per formula, each line ended by CR LF.
    QString tulostuskomento() const;

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    const QString& tyyppi() const { return tyyppi_; }
    efiling::RecordGrid& taulukko() { return vaSpread1_; }

    QGroupBox* Frame3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboIlmoitusjakso = nullptr;
    QComboBox* ComboKohdekausiTAS = nullptr;
    QComboBox* ComboVuosiTAS = nullptr;
    QCheckBox* chkTAS = nullptr;
    QPushButton* cmdTulosta = nullptr;
    // Kept for KAUSIVERO.FLD, which the VAT return window shares; not shown.
    QLineEdit* Text0 = nullptr;
    QCheckBox* CheckLisaaPaivays = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void lataaTaulukko();
    QString asetustiedosto_;
    QString tyyppi_;
    QString tag_;
    efiling::RecordGrid vaSpread1_;
};

}  // namespace kx::filings::employer
