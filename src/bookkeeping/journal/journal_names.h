#pragma once

// The voucher window's table and field names in the two editions, with the
// edition's settings section, grid layout file and title text, and the
// twelve columns of the voucher grid.

#include <QString>

namespace kx::bookkeeping {

struct JournalNames {
    bool english = false;
    // chart of accounts
    QString chart, balanceOrPl, account, accountName, debit, credit, opening, balance, usage,
        previous, accountCode, vatRate;
    // journal
    QString journal, rowId, row, voucher, date, voucherType, jAccount, description, costCentre,
        costType, project, code, amount;
    // company record: the accounting period
    QString company, periodStart, periodEnd;
    QString section;     // "[Kirjaus]" / "[Journal Entry]"
    QString layoutFile;  // "kirjaus.ss" / "journal_entry.ss"
    QString title;       // "Tositteen kirjaus" / "Journal Entry"
};

const JournalNames& journalNames(bool english);

// The voucher grid's columns.
enum VoucherColumn {
    VcId = 1,
    VcDate = 2,
    VcVoucher = 3,
    VcType = 4,
    VcAccount = 5,
    VcDescription = 6,
    VcCostCentre = 7,
    VcCostType = 8,
    VcProject = 9,
    VcCode = 10,
    VcDebit = 11,
    VcCredit = 12,
};
inline constexpr int kVoucherColumns = 12;

}  // namespace kx::bookkeeping
