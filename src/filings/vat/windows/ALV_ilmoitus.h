#pragma once

// "ALV-yhteenvetoilmoitus (<e-filing service>)": the monthly EU sales
// summary filed through the relay's e-filing API page. The twin of the VAT
// REST window (same build, save, print, settings file and viewer); the send
// and the list go through SendApiTamoPKI, and the test frame has the
// developer's relay instead of the surface test.

#include "filings/vat/apitamopki.h"
#include "filings/vat/windows/ALV_ilmoitus_VeroAPI.h"

namespace kx::filings::vat {

class ALV_ilmoitus : public ALV_ilmoitus_VeroAPI {
    Q_OBJECT
  public:
    explicit ALV_ilmoitus(QWidget* parent = nullptr);

    void Form_Load();
    void cmdLaheta_Click() override;
    void cmdHaeIlmoitukset_Click() override;
    void vieTaulukkoon(const QList<SentReturn>& returns);

    QCheckBox* chkKehittaja = nullptr;  // the developer's own relay

  protected:
    void updateCaption() override;

  private:
    void SendApiTamoPKI(const ApiTamoCall& call);
};

}  // namespace kx::filings::vat
