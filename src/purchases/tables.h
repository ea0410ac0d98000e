#pragma once

// The purchase-ledger tables as the payment windows and runs read them:
// numbering, the open-invoice list with its load-time corrections, and the
// sums the selection windows show.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kx::purchases {

using kx::platform::Money;

// The invoice list of the SEPA window, and of the domestic window (the same
// without the leading NRO); grid row i shows the i-th record.
inline const QString kSepaGridQuery = QStringLiteral(
    "SELECT NRO,LASKUNRO,AS_NRO_HAK,NIMI,ERAPV,LASKU_MK,K_AL_PVM,K_AL_MK,MAKSAMATTA,MAKSAMATTA,"
    "PAIVAYS,PANKKITILI,VIITENRO,VIESTITYYPPI,LASK_AS_NR,VIESTI,MAKSUT_MK,NRO FROM ostolask "
    "WHERE maksamatta <> 0 ORDER BY ERAPV, TOSITE");
inline const QString kDomesticGridQuery = QStringLiteral(
    "SELECT LASKUNRO,AS_NRO_HAK,NIMI,ERAPV,LASKU_MK,K_AL_PVM,K_AL_MK,MAKSAMATTA,MAKSAMATTA,"
    "PAIVAYS,PANKKITILI,VIITENRO,VIESTITYYPPI,LASK_AS_NR,VIESTI,MAKSUT_MK,NRO FROM ostolask "
    "WHERE maksamatta <> 0 ORDER BY ERAPV, TOSITE");

// The next invoice number and biller number: the greatest stored one plus 1,
// and 1 in an empty table.
qint64 nextInvoiceNumber(platform::db::Database& db);
qint64 nextBillerNumber(platform::db::Database& db);
// The proposed voucher number of the next payment batch, "1" while no
// payment is stored.
QString nextVoucherNumber(platform::db::Database& db);

// Clears the cash discounts that no longer hold on today: an open invoice
// with a discount amount and no discount date, or a discount date before
// today, gets K_AL_MK 0 and MAKSAMATTA = LASKU_MK - MAKSUT_MK. On the
// discount date itself the discount holds. Returns how many were cleared.
int clearLapsedCashDiscounts(platform::db::Database& db, const QDate& today);

// The notice of invoices that share a number and a date, or the empty text
// when there are none; openOnly looks at unpaid invoices only.
QString duplicateInvoiceNotice(platform::db::Database& db, bool openOnly);

// The payment-date list's index from the saved "ListIndex": 1 (today) for
// 1 to 8 and for a missing setting, 0 ("Eräpäivä tai kassa-al.pv") for
// anything else.
int paymentDateIndex(const std::optional<QString>& saved);

// The SEPA file name proposed for a payer account: its Tiedostonimi, or
// "Ostolask.xml" in the working folder when it has none, with ".xml" when it
// has no extension, stamped with the time (an earlier stamp replaced).
QString proposedSepaFileName(const QString& tiedostonimi, const QDateTime& now);

// One invoice row of the selection grid as loading computes it.
struct GridAmounts {
    Money invoiceAmount;  // column 4
    Money unpaid;         // column 7
    Money discount;       // column 6 as loaded
};
struct GridTotals {
    Money unpaid;
    Money discounts;
    // Per row: the amount to pay (column 8) and whether the discount stays
    // in column 6 (taken) or is cleared.
    std::vector<Money> toPay;
    std::vector<bool> discountTaken;
};
// The load-time totals: a positive discount is taken only on an invoice of
// which nothing is paid yet, and then comes off the amount to pay.
GridTotals loadTimeTotals(const std::vector<GridAmounts>& rows);

// One row of the selection grid: its mark and amount to pay.
struct SelectionRow {
    bool marked = false;
    Money amount;
};
// The selected total over the marked rows (0 outside the selection mode).
Money selectedTotal(const std::vector<SelectionRow>& rows, bool selectionMode);

// The payer's accounts of MAKSUTILIT in the data source's order.
QStringList payerAccounts(platform::db::Database& db);

}  // namespace kx::purchases
