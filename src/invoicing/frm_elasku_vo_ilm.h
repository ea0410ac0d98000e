#pragma once

// "E-laskujen vastaanottoilmoitukset": the receiver notifications of the
// company for a date range, narrowed to its own business ID on request and
// printed. The window writes nothing to the database.

#include "invoicing/finvoice_notifications.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class frmElaskuVOIlm : public QDialog {
    Q_OBJECT
  public:
    explicit frmElaskuVOIlm(QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label0[3] = {};
    QLineEdit* Text0[3] = {};
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1[2] = {};
    QPushButton* cmdDatePicker[2] = {};
    QLineEdit* txtYtunnus = nullptr;
    QLabel* lblYTunnus = nullptr;
    QCheckBox* CheckShowAll = nullptr;
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdHelp = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

    void Form_Load();
    void cmdLaheta_Click();
    void CheckShowAll_Click();
    void Text1_LostFocus(int index);
    void cmdDatePicker_Click(int index);
    void cmdPrint_Click();
    void cmdHelp_Click();
    // Saves the account, whatever the reason for closing.
    void Form_QueryUnload();

    // How the fetch reaches the service (the relay by default); tests give
    // their own.
    std::function<NotificationAnswer(const ServiceAccount&, const QString&, const QDate&,
                                     const QDate&)>
        fetch;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kx::invoicing
