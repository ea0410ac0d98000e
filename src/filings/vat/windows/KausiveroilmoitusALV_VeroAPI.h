#pragma once

// "Omavero, alv-ilmoitus": the periodic VAT return of a month, quarter or
// year, fetched from the journal into the record grid, filed through the
// VAT REST relay, saved as a record file and printed; the second tab lists
// the year's VAT periods and shows a filed return.

#include "filings/vat/record_text.h"
#include "filings/vat/vat_return.h"
#include "filings/vat/windows/vat_login_window.h"
#include "filings/vat/windows/vat_window_parts.h"

class QComboBox;
class QTabWidget;

namespace kx::platform::db {
class Database;
}

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::filings::vat {

class KausiveroilmoitusALV_VeroAPI : public VatLoginWindow {
    Q_OBJECT
  public:
    explicit KausiveroilmoitusALV_VeroAPI(QWidget* parent = nullptr);

    void Form_Load();
    void InitForm(const QString& tyyppi);

    // Commands.
    void cmdNayta_Click();
    void cmdSendByVeroAPI_Click();
    void cmdTallenna_Click();
    void cmdTulosta_Click();
    void cmdHaekaudet_Click();
    // The periods grid's row: shows that period's filed return.
    void vaSpread1_Row(int row);

    void ComboIlmoitusjakso_Click();
    void AlustaTaulukkoTA_ALV(const QString& kind);
    void laskeAlarajahuojennus();
    // The record grid as rows, and back.
    RecordRows gridRows() const;
    void showRows(const RecordRows& rows);

    QString IlmoitusTyyppi;
    QString AsetusTiedosto;
    bool Latautuu = false;

    QLineEdit* Text0 = nullptr;
    QCheckBox* CheckLisaaPaivays = nullptr;
    QPushButton* cmdSendByVeroAPI = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QCheckBox* chkALV = nullptr;
    QComboBox* ComboIlmoitusjakso = nullptr;
    QComboBox* ComboKohdekausiALV = nullptr;
    QComboBox* ComboVuosiALV = nullptr;
    QCheckBox* CheckEiALVToimintaa = nullptr;
    QCheckBox* chkKorjausilmoitus = nullptr;
    QComboBox* cboKorjausSyy = nullptr;
    QCheckBox* chkMaksuperusteinen = nullptr;
    QPushButton* cmdNayta = nullptr;
    QPushButton* cmdTallenna = nullptr;
    QPushButton* cmdTulosta = nullptr;
    QCheckBox* chkAlarajahuojennus = nullptr;
    QComboBox* cboAlarajasyy = nullptr;
    QLineEdit* txtAlarajaLV = nullptr;
    QLineEdit* txtAlarajaVero = nullptr;
    QLineEdit* txtAlarajaMaara = nullptr;
    QPushButton* cmdAlarajahuojennus = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QComboBox* comboVuosiLahetetyt = nullptr;
    QPushButton* cmdHaekaudet = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread3 = nullptr;

    QGroupBox* frameAlarajahuojennus = nullptr;
    QGroupBox* frameLahetys = nullptr;  // the send button's frame

  protected:
    void closeEvent(QCloseEvent* event) override;
    // What the e-filing API twin of this window does differently: its field
    // table, the request of a fetch, what follows a fetch, the caption, the
    // save and the print's formulas.
    virtual FieldTable fieldTable() const { return vatReturnFieldTable(); }
    virtual void adjustRequest(VatReturnRequest&) const {}
    virtual void afterFetch(const VatReturn&) {}
    void updateCaption() override;
    virtual bool TallennaTiedostoTA_JA_ALV();
    virtual QStringList reportFormulas(platform::db::Database& database, const QString& text);
    void clearValues();
    // The return refused, with its message, when its record names no
    // business id; nothing is then saved or sent.
    bool refusedWithoutBusinessId(const RecordRows& rows, RefusedStep step);
    // The grid's rows for a filing: a return computed before the software
    // producer's ID was set lacks 014, and is computed again once it is.
    RecordRows rowsToFile();

  private:
    // The payment-basis box as the company record set it at the opening.
    bool cashBasisAsRead_ = false;
    void buildLayout();
    void connectHandlers();
    void fetch();
    void reformatAmount(QLineEdit* box);
    QString sendQuery(const QString& sKausi, const QString& method,
                      const QString& data = QStringLiteral("0"));
};

}  // namespace kx::filings::vat
