#pragma once

// What both payment runs share: their questions, the invoice read again by
// its number inside the run, and the booking of one paid invoice.

#include "banking/sepa_text.h"
#include "core/booked_file.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "purchases/payments.h"

#include <QDate>
#include <QString>

namespace kx::purchases::detail {

// Shows a message of the run (title "Maksuaineiston luonti") through the
// prompt service and keeps its text in the run's result.
int ask(RunResult& result, const QString& prompt, int style);

// Whether the payment file's folder is there; when it is not, a message
// names the folder and what to do, and the run books nothing. The central
// error message of a missing path, which a write into it would give, names
// neither.
bool paymentFolderFound(RunResult& result, const QString& fileName);

// The run's last questions before anything is committed: a check sum that
// does not match the transfers stops it with its message; otherwise the
// summary is asked, and true means the user confirmed it.
bool confirmSummary(RunResult& result, bool checkSumMatches, const QString& summary);

// A text field of the current row, "" for Null.
QString text(const platform::db::Recordset& rs, const QString& field);

// The invoice of a marked row, read inside the run's transaction by its
// number, so the row pays the invoice it showed whatever has changed in the
// list meanwhile. Throws Error 3021 when the invoice is gone.
platform::db::Recordset invoiceByNumber(platform::db::Database& db, qint64 nro);

// Inside the run's transaction, before anything is booked: the marked rows
// whose invoice is no longer unpaid by the amount the list showed (paid by
// another run, entered by hand, changed) are refused with one message naming
// them, and the result tells the window to read its list again. True when
// every row still holds.
bool listStillHolds(platform::db::Database& db, RunResult& result,
                    const std::vector<MarkedRow>& rows);

// The biller of an invoice, or a recordset at EOF when there is none.
platform::db::Recordset billerByNumber(platform::db::Database& db, const QString& columns,
                                       const platform::Value& number);

// The account an invoice is paid to: the one it was received with, written
// without blanks, so an older invoice never goes to an account its biller was
// given later; an invoice that keeps none goes to its biller's account.
// ownAccount, when given, tells whether the invoice kept one of its own.
QString payeeAccount(const platform::db::Recordset& invoice, const QString& billerAccount,
                     bool* ownAccount = nullptr);

// The voucher number as the OMAKSUT rows take it: a whole number, or Null
// when the box is empty. Throws Error 13 for any other text.
platform::Value voucherValue(const QString& voucher);

// Books a payment on the invoice (its recordset on the invoice's row): the
// amount is added to MAKSUT_MK, and MAKSAMATTA becomes LASKU_MK less what was
// paid before, the amount and the cash discount. Adds the payment row and,
// for a discount other than 0, the cash-discount row to OMAKSUT.
void bookPayment(platform::db::Database& db, platform::db::Recordset& invoice, Money amount,
                 Money discount, const PaymentBooking& payment, const PaymentBooking& discountRow,
                 std::vector<PaymentBooking>& booked);

// The run's text of an amount with the locale's decimal separator ("0.00").
QString localAmount(Money amount);

using kx::banking::runStamp;

// Before a run: what earlier runs that were cut short left beside the file
// is settled, their booked files put in place and their unbooked ones removed.
void settleEarlierRuns(platform::db::Database& db, const QString& fileName);

// After the bookings' commit: the file goes into place. A failure is shown;
// the file stays under its temporary name and the next run puts it in place.
void placeBookedFile(platform::db::Database& db, core::BookedFile& file);

}  // namespace kx::purchases::detail
