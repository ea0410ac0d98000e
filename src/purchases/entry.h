#pragma once

// Manual payment entry of purchase invoices: the checks of a typed payment
// row, storing and deleting payments with the invoice's sums recomputed from
// all its payments, and the vouchers (payments sharing TOSITE).

#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kx::purchases {

// Payment-grid columns.
enum EntryColumn {
    kPayInvoice = 1,  // "Nro"
    kPayNumber = 2,   // "Laskunro"
    kPayDate = 3,     // "Maksupv"
    kPayAccount = 4,  // "Tilinro"
    kPayVoucher = 5,  // "Tosite"
    kPayText = 6,     // "Selite"
    kPayAmount = 7,   // "Maksu e"
    kPayId = 8,       // "ID"
    kPayColumns = 8,
};
using PaymentCells = std::array<QString, kPayColumns + 1>;  // index = column

// The last stored payment: its voucher number (0 when none), its date
// ("dd.mm.yyyy") and its ledger account.
struct LastPayment {
    qint64 voucher = 0;
    QString date;
    QString account;
};
// The payment with the highest voucher number.
LastPayment lastStoredPayment(platform::db::Database& db);

struct InvoiceShown {
    QString laskunro;
    QString paivays;
    QString supplier;
    QString name;  // of the supplier; empty when there is none
    platform::Money total;
    platform::Money unpaid;
};
// The invoice of that number, or nullopt.
std::optional<InvoiceShown> invoiceShown(platform::db::Database& db, qint64 nro);

// The check of one cell, with the messages of the window ("Maksujen kirjaus");
// may rewrite the text (a completed date, a plain account number). row is
// the 1-based grid row and lastDataRow the last row holding text.
bool TarkistaSolu(platform::db::Database& db, int column, QString& text, int row,
                  int lastDataRow, const LastPayment& last);

// The defaults a row gets once its invoice is entered: row 1 from the last
// payment (the day after its date but not after today, or today; its
// account; its voucher + 1), later rows from the row above; every row with
// the invoice's unpaid amount.
void fillPaymentRow(PaymentCells& row, int rowNumber, const PaymentCells* above,
                    const InvoiceShown& invoice, const LastPayment& last, const QDate& today);

// Recomputes MAKSUT_MK and MAKSAMATTA of the invoice from all its payments.
void recomputeInvoiceSums(platform::db::Database& db, qint64 nro);

struct StoreOutcome {
    int failingColumn = 0;  // where the cursor goes when the row was refused
    qint64 id = 0;          // the new payment's ID
};
// Stores the row as a new payment after its checks (an amount over the
// invoice's open amount is asked about); with replacesId the
// payment it was opened from is replaced by it. The payment row and the
// invoice sums (of the old invoice too) are written in one transaction.
// last becomes the payment just stored; the row gets its ID.
StoreOutcome TallennaMaksu(platform::db::Database& db, PaymentCells& row, int rowNumber,
                           int lastDataRow, LastPayment& last,
                           std::optional<qint64> replacesId = std::nullopt);

// The invoice and amount of a stored payment, or nullopt when no payment has
// the ID.
struct StoredPayment {
    qint64 invoice = 0;
    platform::Money amount;
};
std::optional<StoredPayment> storedPayment(platform::db::Database& db, const QString& id);

// Deletes the stored payment and recomputes its own invoice in one
// transaction; false with the window's message when no payment has the ID.
bool PoistaMaksu(platform::db::Database& db, const QString& id);

// The stored rows of one voucher in the grid's layout; total gets their sum.
std::vector<PaymentCells> voucherRows(platform::db::Database& db, qint64 voucher,
                                      platform::Money* total = nullptr);
// The stored payment of that ID as the grid shows it, or nullopt.
std::optional<PaymentCells> storedPaymentRow(platform::db::Database& db, const QString& id);
// Browsing: the voucher to load, or nullopt when there is none. from is the
// voucher in row 1, column 5 (empty when the grid holds a new voucher).
std::optional<qint64> firstVoucher(platform::db::Database& db);
std::optional<qint64> finalVoucher(platform::db::Database& db);
std::optional<qint64> previousVoucher(platform::db::Database& db, const QString& from);
std::optional<qint64> nextVoucher(platform::db::Database& db, const QString& from);

// The duplicate-invoice check of the window: unpaid invoices with a positive
// total that share number, date, supplier and bank account.
QString paymentEntryDuplicateNotice(platform::db::Database& db);

}  // namespace kx::purchases
