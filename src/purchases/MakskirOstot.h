#pragma once

// The payment entry window of the purchase ledger: payments of purchase
// invoices typed voucher by voucher in the grid Spread1, each row checked
// cell by cell and stored when the cursor leaves it for another row; stored
// vouchers are browsed and searched, a stored payment changed or deleted,
// and unpaid invoices entered twice listed. A payment opened for change
// stays stored as it was until its row is stored again, which replaces it.

#include "platform/grid/grid_events.h"
#include "purchases/entry.h"

#include <QWidget>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::purchases {

class MakskirOstot : public QWidget {
    Q_OBJECT
  public:
    explicit MakskirOstot(QWidget* parent = nullptr);

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    QGroupBox* Frame3D1 = nullptr;
    std::array<QLineEdit*, 7> Text1{};
    std::array<QLabel*, 3> Panel3D2{};  // last payment: date, voucher number, account
    QLabel* Panel3D4 = nullptr;         // the voucher total
    QLabel* Panel3D7 = nullptr;         // the company name
    QToolButton* SSCommand_Alkuun = nullptr;
    QToolButton* SSCommand_Edellinen = nullptr;
    QToolButton* SSCommand_Seuraava = nullptr;
    QToolButton* SSCommand_Viimeinen = nullptr;
    QToolButton* SSCommand_Etsi = nullptr;
    QToolButton* SSCommand_Uusi = nullptr;
    QToolButton* SSCommand_Muokkaa = nullptr;
    QToolButton* SSCommand_Poista = nullptr;
    QPushButton* Command1 = nullptr;  // "Etsi tuplalaskut"

    // The procedures of the grid and the buttons.
    void HaeLasku(int row, bool& found);
    void NaytaLaskunTiedot();
    void NaytaRivinLasku(int row);
    // The column the cursor must go to when the row was refused; 0 when it
    // was stored or there was nothing to store.
    int TallennaMaksu(int row);
    void LukitseRivi(int row);
    void LaskeTositteenSumma();
    void AloitaUusiTosite();
    void NaytaTosite(qint64 voucher);
    void AvaaMaksuMuutettavaksi();

    void SSCommand_Alkuun_Click();
    void SSCommand_Edellinen_Click();
    void SSCommand_Seuraava_Click();
    void SSCommand_Viimeinen_Click();
    void SSCommand_Etsi_Click();
    void SSCommand_Uusi_Click();
    void SSCommand_Muokkaa_Click();
    void SSCommand_Poista_Click();
    void Command1_Click();

    const LastPayment& lastPayment() const { return last_; }
    // The grid row's cells as the entry functions take them.
    PaymentCells cells(int row) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void onEditEnded(int col, int row);
    void onLeaveCell(platform::grid::LeaveCellEvent& e);
    void setCells(int row, const PaymentCells& r);
    void showLast();
    void clearBoxes(int from);
    void setChangeButtons(bool on, bool tips);
    // Before a command replaces the grid's rows: the cell being edited is
    // ended and checked, and a typed row not yet stored is stored; when it
    // cannot be, the user is asked whether to drop it. False: the command
    // is not to go on (the cursor is on the refused cell).
    bool settleEnteredRow();
    bool unchangedStoredRow(int row) const;
    bool windowKey(int key, Qt::KeyboardModifiers modifiers);
    void watchKeys();

    QString tag_;
    LastPayment last_;
    // The latest invoice look-up; nullopt when it found nothing.
    std::optional<InvoiceShown> invoice_;
    std::optional<QString> supplierFound_;
    bool checkFailed_ = false;
    // The row whose store was refused as the cursor left it, until a cell
    // of it is typed again: closing asks of it without storing it again.
    int refusedRow_ = 0;
};

}  // namespace kx::purchases
