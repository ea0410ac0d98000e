#pragma once

// "Laskujen lähetys": the account of the e-invoice service and the choice
// between a send and a test send, gathered for Lahetys.

#include "invoicing/einvoice/finvoice_send.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::invoicing {

class frmSendFinvoices : public QDialog {
    Q_OBJECT
  public:
    explicit frmSendFinvoices(QWidget* parent = nullptr);

    // Fills the boxes from a stored account.
    void setAccount(const ServiceAccount& account);
    // What the user chose: the tag ("OK", "TEST", or empty when cancelled)
    // and the account as the boxes hold it.
    SendChoice choice() const;
    QString tag() const { return tag_; }

    // Shows the window modally with the stored account and gives the choice.
    static SendChoice ask(const ServiceAccount& account, QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label0[3] = {};
    QLineEdit* Text0[3] = {};
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdTesti = nullptr;
    QPushButton* cmdPeruuta = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* Command1 = nullptr;

    void cmdLaheta_Click();
    void cmdTesti_Click();
    void cmdPeruuta_Click();
    void cmdHelp_Click();

  private:
    QString missingFields(bool lowerCase, bool visibleOnly) const;
    QString tag_;
};

}  // namespace kx::invoicing
