#pragma once

// The payment entry window in its two twins: Makskir1 on the Finnish
// tables and InvPaymentEntry on the English ones. Payments are typed
// voucher by voucher in the grid Spread1 (columns 1 invoice, 2 date, 3
// account, 4 voucher, 5 description, 6 amount; the row heading holds the
// key of a saved payment), checked cell by cell and saved when the cursor
// leaves the row; saved vouchers are browsed, found, changed with F2 and
// deleted. The rows find their invoices and payments by bound queries.

#include "invoicing/payments/payments_ledger.h"
#include "platform/grid/grid_events.h"

#include <QWidget>
#include <array>
#include <set>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class MaksunKirjausIkkuna : public QWidget {
    Q_OBJECT
  public:
    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    std::array<QLineEdit*, 7> Text1{};
    QLabel* Panel3D4 = nullptr;         // the total of the amounts
    std::array<QLabel*, 3> Panel3D2{};  // latest voucher: date, number, account
    QLabel* Panel3D7 = nullptr;         // the company name
    QLineEdit* txtHae = nullptr;        // Makskir1 only
    QToolButton* SSCommand_Uusi = nullptr;
    QToolButton* SSCommand_Poista = nullptr;
    QToolButton* SSCommand_Alkuun = nullptr;
    QToolButton* SSCommand_Edellinen = nullptr;
    QToolButton* SSCommand_Seuraava = nullptr;
    QToolButton* SSCommand_Viimeinen = nullptr;
    QToolButton* SSCommand_Etsi = nullptr;

    std::int64_t viimeisinTositeNumero() const { return viimeisinTosite_; }
    bool vuokra() const { return vuokra_; }

    // The procedures the grid and the buttons run.
    void TyhjennaMaksurivit();
    void LukitseMaksurivi(int row);
    void NaytaMaksutosite(std::int64_t voucher);
    void LaskeMaksutYhteensa();
    // Saves the row when it holds an unsaved payment; the failed column,
    // 0 when saved or nothing to save.
    int TallennaMaksurivi(int row);
    void SSCommand_Alkuun_Click();
    void SSCommand_Edellinen_Click();
    void SSCommand_Seuraava_Click();
    void SSCommand_Viimeinen_Click();
    void SSCommand_Uusi_Click();
    void SSCommand_Etsi_Click();
    void SSCommand_Poista_Click();
    void EtsiMaksutosite();
    void muutaSolua();  // F2
    // The row's cells as the plain routines take them.
    MaksuRivi rivi(int row) const;
    void setRivi(int row, const MaksuRivi& r);

  protected:
    MaksunKirjausIkkuna(const MaksuSkeema& s, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // escaped: the user gave the edit up with Esc, the cell keeping what it
    // held.
    void onEditEnded(int col, int row, bool changed, bool givenUp, bool escaped);
    // Esc out of the cells of a row typed since the rows were read gives
    // the row up, as a cell's Esc gives up its edit. False when the active
    // row is no such row.
    bool giveUpEnteredRow();
    void onLeaveCell(platform::grid::LeaveCellEvent& e);
    void showInvoice(int row);
    void clearBoxes();
    void showLatest(const ViimeisinTosite& latest);
    QString placementSection() const;
    bool rowBeingEntered(int row) const;
    // The delete button's action: the saved payment, or (after a payment
    // was deleted) the grid row.
    void setDeleteRowMode(bool rows);
    // The row marks follow the grid rows when one is removed, and go with
    // the rows when the grid is emptied or shows another voucher.
    void rowRemoved(int row);
    void forgetRowMarks();
    // Before a command replaces the grid's rows: the cell being edited is
    // ended and checked, and a typed row not yet saved is saved; when it
    // cannot be, the user is asked whether to drop it. False: the command
    // is not to go on (the cursor is on the refused cell).
    bool settleEnteredRow();
    void message(const QString& finnish, const QString& english, const QString& title = {});
    // A question with Yes and No, No the default; true for Yes.
    bool askYes(const QString& finnish, const QString& english);
    // The close's question about the row being entered.
    bool askCloseUnsaved();

    const MaksuSkeema& s_;
    QString tag_;
    std::int64_t viimeisinTosite_ = 0;
    bool soluHylatty_ = false;
    // The row whose store was refused as the cursor left it, until a cell
    // of it is typed again: closing asks of it without storing it again.
    int refusedRow_ = 0;
    bool vuokra_ = false;
    bool deleteRowMode_ = false;  // InvPaymentEntry: the button drops the grid row
    // The rows whose amount the program proposed (the invoice's open
    // amount) and the user has not typed or accepted in its cell.
    std::set<int> offeredAmount_;
    // InvPaymentEntry: the row of a payment just deleted, kept for
    // correction; it is stored again only once a cell of it is typed.
    int restoredRow_ = 0;
    bool restoredTyped_ = false;
    ViimeisinTosite latest_;
    // Where the find by invoice number goes on from: the voucher shown last.
    std::int64_t lastFoundVoucher_ = 0;
};

class Makskir1 : public MaksunKirjausIkkuna {
    Q_OBJECT
  public:
    explicit Makskir1(QWidget* parent = nullptr);
};

class InvPaymentEntry : public MaksunKirjausIkkuna {
    Q_OBJECT
  public:
    explicit InvPaymentEntry(QWidget* parent = nullptr);
};

// Whether the rent variant runs: the program kind "VUOKR".
bool rentVariant();

}  // namespace kx::invoicing
