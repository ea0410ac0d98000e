#pragma once

// "E-laskujen vastaanottoilmoitukset": the receiver notifications of the
// company for a date range, narrowed to its own business ID on request and
// printed. The window writes nothing to the database.

#include "invoicing/einvoice/finvoice_notifications.h"
#include "invoicing/einvoice/relay_range_dialog.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kx::invoicing {

class frmElaskuVOIlm : public RelayRangeDialog {
    Q_OBJECT
  public:
    explicit frmElaskuVOIlm(QWidget* parent = nullptr);

    QLineEdit* txtYtunnus = nullptr;
    QLabel* lblYTunnus = nullptr;
    QCheckBox* CheckShowAll = nullptr;

    void Form_Load();
    void cmdLaheta_Click();
    void CheckShowAll_Click();
    void cmdHelp_Click();

    // How the fetch reaches the service (the relay by default); tests give
    // their own.
    std::function<NotificationAnswer(const ServiceAccount&, const QString&, const QDate&,
                                     const QDate&)>
        fetch;
};

}  // namespace kx::invoicing
