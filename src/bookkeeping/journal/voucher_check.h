#pragma once

// The checks of a voucher: the sums of its rows, the check of the voucher as
// a whole, the accounting period read from the company record, and the test
// of a typed date against the period.

#include "bookkeeping/journal/journal.h"

#include <QList>

namespace kx::bookkeeping {

// The grid's debit and credit sums and their difference; a cell that holds
// no number counts as 0.
struct VoucherSums {
    platform::Money debit, credit, difference;
};
VoucherSums LaskeSummat(const QList<VoucherRow>& rows);

struct VoucherCheck {
    bool ok = true;
    int failedRow = 0;  // the row whose account cell becomes active, 0 for none
    int tositeNro = -1;
    VoucherSums sums;
};

// The rows on screen the journal does not hold as shown (never stored, or
// on an account the chart lacks): their numbers (1 for the first row) and
// what they post, debit less credit, beside what the journal holds of them.
struct UnsavedRows {
    QList<int> rows;
    platform::Money amount, held;
};
UnsavedRows unsavedRows(platform::db::Database& db, const JournalNames& n,
                        const QList<VoucherRow>& rows);
// The footer's and the checks' one wording of them, "Tallentamatta rivi 3:
// 95,60" ("Not saved: line 3, 95.60"); empty without such rows.
QString unsavedRowsNote(const QList<int>& rows, platform::Money amount, bool english);

// Tells that the rows do not balance, naming the rows not saved; the first
// of those (0 for none) is returned.
int tellUnbalanced(platform::db::Database& db, const JournalNames& n,
                   const QList<VoucherRow>& rows);

// Checks the rows 1 to the last one holding data (rows[0] is row 1): the
// voucher in balance to the cent, a voucher date, a voucher number of 1 or
// more, each row's date in the voucher's year and month and each account in
// the chart. Shows the message of the first failure. An unbalance that
// rows not saved make is told by naming them, as the footer names them; the
// footer's difference is the journal's, so where the journal balances the
// rows are all the message tells.
VoucherCheck TarkistaTosite(platform::db::Database& db, const JournalNames& n,
                            const VoucherHeader& header, const QList<VoucherRow>& rows);

// The accounting period: its first and last day as stored, and their month
// keys (year * 100 + month).
struct AccountingPeriod {
    QString alku, loppu;  // TilivuosiAlku, TilivuosiLoppu: the dates in the short date form
    QDate first, last;
    QString alkuKuukausi, loppuKuukausi;
};
// Reads the period and warns when a day is missing or the order is wrong
// ("Tarkista tilivuoden alku- ja päättymispäivät: ..."); loading goes on.
AccountingPeriod readAccountingPeriod(platform::db::Database& db, const JournalNames& n);

// The month key of a date, "202603"; empty for an invalid date.
QString monthKey(const QDate& date);

// True when the date's year and month lie within the two month keys, both
// included; otherwise the period message of the edition and false.
bool TarkistaTositePvm(const QString& dateText, const QString& alkuKuukausi,
                       const QString& loppuKuukausi);

}  // namespace kx::bookkeeping
