#pragma once

// What the chart window's row commands decide: the kind a new row's number
// suggests, and whether an account may be removed from the table.

#include "platform/db/database.h"

#include <QString>

namespace kx::bookkeeping {

// The kind position a number of 1 to 4 characters suggests (2, 3, 4 or 6);
// -1 for any other length.
int suggestedKind(const QString& number);

enum class AccountDeletion {
    NoAccount,    // no account has the number: only the grid row goes
    Deleted,      // removed from the account table at once
    HasTotals,    // its debit or credit total is not zero
    HasPostings,  // journal rows of real vouchers name it
    HasOpening,   // its opening balance is not zero
};

// Removes the account when nothing refers to it: no running totals, no
// journal rows above voucher 0 and no opening balance. The number is a
// bound value.
AccountDeletion deleteAccount(platform::db::Database& db, bool english, const QString& number);

// The refusal's message in the edition's words (the empty text for
// NoAccount and Deleted).
void showDeletionRefusal(AccountDeletion result, bool english);

}  // namespace kx::bookkeeping
