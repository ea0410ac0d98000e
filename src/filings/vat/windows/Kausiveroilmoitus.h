#pragma once

// "Sähköinen veroilmoitus oma-aloitteisista veroista - Arvonlisävero": the
// periodic VAT return filed through the relay's e-filing API page. The twin
// of the VAT REST window (same period lists, login, settings files, fetch,
// save and print), with the 32-row VSRALVKV table, no small-business relief,
// empty rows hidden, negative amounts warned, the list of the returns sent
// beside the record and the connection log on a tab of its own.

#include "filings/vat/apitamopki.h"
#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"

#include <QPointer>
#include <functional>

namespace kx::filings::vat {

class frmAlvilmoitus;

class Kausiveroilmoitus : public KausiveroilmoitusALV_VeroAPI {
    Q_OBJECT
  public:
    explicit Kausiveroilmoitus(QWidget* parent = nullptr);
    ~Kausiveroilmoitus() override;

    void Form_Load();
    void InitForm(const QString& tyyppi);

    void cmdSendApiTamoPKI_Click();
    void cmdHaeIlmoitukset_Click();
    void cmdLahetetyt_Click();
    void cmdOhje_Click() override;
    // A row of the sent returns: its record in the viewer.
    void naytaLahetetty(int row);
    void vieTaulukkoon(const QList<SentReturn>& returns);
    // The login help's six paragraphs.
    static QString kirjautumisohje(const VatSettings& settings);

    QCheckBox* chkKehittaja = nullptr;  // the developer's own relay
    QPushButton* cmdLaheta = nullptr;   // the old send button: does nothing
    QPushButton* cmdLahetetyt = nullptr;
    QPushButton* cmdHaeIlmoitukset = nullptr;
    platform::grid::SpreadGrid* vaSpreadLahetetyt = nullptr;
    QPointer<frmAlvilmoitus> details;
    // The OK/Cancel question of a test call (replaceable in tests).
    std::function<bool(const QString&)> confirmTest;

  protected:
    void closeEvent(QCloseEvent* event) override;
    FieldTable fieldTable() const override { return vsralvkvFieldTable(); }
    void adjustRequest(VatReturnRequest& request) const override;
    void afterFetch(const VatReturn& result) override;
    void updateCaption() override;
    bool TallennaTiedostoTA_JA_ALV() override;
    QStringList reportFormulas(platform::db::Database& database, const QString& text) override;

  private:
    void SendApiTamoPKI(const ApiTamoCall& call);
    ApiTamoLogin login() const;
};

}  // namespace kx::filings::vat
