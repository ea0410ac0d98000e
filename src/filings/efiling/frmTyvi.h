#pragma once

// "Tiedonsiirto": the company's login data for the relay's e-filing service,
// and the buttons that send the record text handed over ("&Lähetä"), have it
// checked ("&Tarkista ilmoitus") or open the sent-items pages ("&Näytä
// lähetetyt"). The sent-items pages open in the desktop browser, where the
// user logs in: no password goes into a web page.

#include "filings/efiling/tyvi_transfer.h"
#include "shell/shell_hooks.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::filings::efiling {

class frmTyvi : public QDialog {
    Q_OBJECT
  public:
    explicit frmTyvi(QWidget* parent = nullptr);

    // The send layout (send and check) or the sent-items layout.
    void setSendLayout(bool send);
    // The login boxes from TyviElma.fld and back.
    void naytaKirjautuminen(const TyviLogin& login);
    TyviLogin kirjautuminen() const;

    // Shows the window modally for the transfer; on "&Lähetä" or "&Tarkista
    // ilmoitus" saves the login and posts; an accepted send opens the
    // sent-items pages.
    void TyviLahetys(const shell::EfilingTransfer& transfer);

    void cmdLaheta_Click();
    void cmdTesti_Click();
    void cmdPeruuta_Click();
    void cmdNaytaLahetettavat_Click();
    void CheckNaytaSalasana_Click();

    // The result: empty (cancelled), "OK" (send) or "TEST" (check).
    QString result() const { return result_; }

    QLineEdit* Text0[5] = {};  // Palvelu, Y-tunnus, Salasana, KATSO -tunnus, Käyttäjätunnus
    QLabel* Label0[5] = {};
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdTesti = nullptr;
    QPushButton* cmdNaytaLahetettavat = nullptr;
    QPushButton* cmdPeruuta = nullptr;

    // How the window is shown modally and how an address opens in the
    // desktop browser; tests put their own in.
    std::function<int()> showModal;
    std::function<void(const QUrl&)> openBrowser;

  private:
    bool finishWith(const QString& result, const QString& missing);
    QString result_;
};

// The transfer window for a hand-over (the shell's efilingTransfer hook).
void avaaTyviLahetys(const shell::EfilingTransfer& transfer);
// The sent-items layout: the login boxes from TyviElma.fld, "&Näytä
// lähetetyt" opens the pages.
void avaaTyviLahetetyt();

}  // namespace kx::filings::efiling
