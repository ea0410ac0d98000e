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

// Checks the rows 1 to the last one holding data (rows[0] is row 1): the
// voucher in balance to the cent, a voucher date, a voucher number of 1 or
// more, each row's date in the voucher's year and month and each account in
// the chart. Shows the message of the first failure.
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
