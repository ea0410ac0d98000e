#pragma once

// The voucher as a whole: its save in one transaction, the fetch of another
// voucher (by number, first, previous, next, last, or a month of rows), the
// move of a stored voucher to a new number, and the row that posts the
// voucher's difference to the counter account. Every read is a keyed
// statement on the journal's (voucher, row) and date indexes; every write
// moves the chart's running totals in the same transaction.

#include "bookkeeping/journal/journal.h"
#include "bookkeeping/journal/voucher_check.h"

#include <QList>

namespace kx::bookkeeping {

// ---- the save -----------------------------------------------------------------

struct VoucherSaveInput {
    VoucherHeader header;  // the date and number boxes
    QString voucherType;   // the voucher-type box
    bool check = true;     // run the voucher check first (a row deletion skips it)
    bool locked = false;   // the grid is protected: nothing is written
    bool changed = false;  // the grid, the date box or the type box changed
    bool confirm = false;  // ask before writing (Finnish edition, "Näytä viestit")
    // The number box still holds the number proposed for a new voucher (the
    // greatest one + 1 when the voucher was begun). Another workstation may
    // have saved a voucher under it since: the save then takes the greatest
    // number + 1 under the database's write lock instead of adding its rows
    // to that voucher, and tositeNro tells which number it took.
    bool proposedNumber = false;
};

struct VoucherSave {
    QString status;          // "" or "VIRHE"
    bool written = false;    // the rows reached the journal
    bool cancelled = false;  // the confirmation was not accepted; nothing written
    int failedRow = 0;       // the row whose account cell becomes active
    int tositeNro = -1;      // the number the check or the save took from the box
};

// Writes rows (rows[0] is grid row 1) as the voucher of the header in one
// transaction: each row with an amount and a chart account is stored at its
// position with the header's number, date (unless the row has its own) and
// type; the journal rows of rows whose amounts or account were emptied are
// deleted; the totals move by each difference. An account outside the chart
// rolls everything back and gives "VIRHE" with its message, as does an
// error that was abandoned and, after the save, a voucher that does not
// balance. The ids of the stored rows go into rows only when the
// transaction commits.
VoucherSave KirjaaTosite(platform::db::Database& db, const JournalNames& n,
                         const QString& tulosTili, const VoucherSaveInput& in,
                         QList<VoucherRow>& rows);

// ---- the fetch ------------------------------------------------------------------

enum class FetchDirection { ByNumber = 0, Next = 1, Previous = -1, First = -9, Last = 9 };

struct FetchedVoucher {
    enum Outcome { Nothing, NewVoucher, Loaded } outcome = Nothing;
    QList<VoucherRow> rows;             // the grid's rows as they are shown
    QString date, number, voucherType;  // the header after the last loaded row
    QString account;                    // the last row's account: the counter account
};

// Finds the voucher as the direction says (voucher numbers below 0 are
// never reached) and reads its rows, or in the month view every row of the
// found row's month, in voucher and row order. Next past the last voucher
// gives NewVoucher; a missing number shows the first voucher.
FetchedVoucher HaeTosite(platform::db::Database& db, const JournalNames& n, int number,
                         FetchDirection direction, bool monthView);

// The grid row of one journal row as a fetch shows it.
VoucherRow journalRowToGrid(const platform::db::Recordset& rs, const JournalNames& n);

// ---- the number change ------------------------------------------------------------

// True when the journal holds a row of that voucher.
bool voucherExists(platform::db::Database& db, const JournalNames& n, int number);

// Moves every stored row of voucher from to voucher to, in one transaction;
// returns how many rows moved.
int moveVoucherNumber(platform::db::Database& db, const JournalNames& n, const QString& tulosTili,
                      int from, int to);

// Gives the stored journal rows ids the date, in one transaction: a new
// voucher date reaches every row already written at once, so no later save
// of one row leaves the others on the date before. Returns how many rows
// took it. The running totals do not follow dates and stay.
int moveRowsToDate(platform::db::Database& db, const JournalNames& n, const QList<int>& ids,
                   const QDate& date);

// ---- the difference to the counter account ------------------------------------------

struct DifferenceRow {
    bool post = false;          // false when debit and credit are equal
    bool accountFound = false;  // false: the message was shown, no amount
    VoucherRow row;
};
// The row after the data that balances the voucher on the counter account:
// date, number and account always; the name and the difference (a positive
// difference as credit) when the chart holds the account.
DifferenceRow KirjaaEroVastatilille(platform::db::Database& db, const JournalNames& n,
                                    const VoucherHeader& header, const QString& counterAccount,
                                    const VoucherSums& sums);

}  // namespace kx::bookkeeping
