#pragma once

// "Verkkolaskujen lähettäjän rekisteröityminen": the sign-up form of the
// e-invoice forwarding service, the upload of invoice records with the
// company's account of that service, and two readers of the e-filing
// transfer log. No menu command opens it.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class frmRegister : public QDialog {
    Q_OBJECT
  public:
    explicit frmRegister(QWidget* parent = nullptr);

    QLabel* Label0[10] = {};
    QLineEdit* Text0[9] = {};
    // The service account: its user name, and its password only in a masked
    // box of its own.
    QLineEdit* txtKayttajatunnus = nullptr;
    QLineEdit* txtTunnuksenSalasana = nullptr;
    QPushButton* cmdRek = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Sends the records with the account the user confirms in this window;
    // true when the service accepted at least one invoice. The user name is
    // stored whatever the outcome, the password never.
    bool Lahetys(const QString& records);
    bool SiirtoOk(const QString& answer);
    // The log rows of the form number, newest period first, into the grid.
    static void HaeLahetykset(const QString& formNumber, platform::grid::SpreadGrid& grid);
    // The stored transfer text of a log row; empty when there is none.
    static QString HaeTallennettuAineisto(qint64 id);
    // The company name, contact and street address must be filled; hides the
    // window when they are.
    void tarkistaPakollisetKentat();
    void cmdHelp_Click();

    // Shows the window for the user's check; tests answer in its place.
    std::function<void(frmRegister&)> confirm;
};

// The company's settings text of the forwarding service's account.
QString registrationAccountFile();

}  // namespace kx::invoicing
