#pragma once

// The VAT of one posting row, computed from the row above the empty active
// row: the account's code and the voucher's year choose the VAT account and
// the row's reporting code, the account's rate and the gross or net mode
// give the amount. Purchases under the EU and import rules ("313", "314",
// "310") are always computed from the net sum and get a second, opposite
// row on the sales VAT account, so that they balance themselves.

#include "bookkeeping/journal/vat_accounts.h"
#include "platform/money.h"

#include <QList>
#include <QString>

namespace kx::bookkeeping {

// One line of the code tables: an account code, the VAT account's role and
// the reporting code of the VAT row, the second row's code for the
// self-balancing codes.
enum class VatRole { None, Sales, Sales2, Sales3, Purchase, Purchase2, Purchase3 };
struct RowVatCode {
    const char* accountCode;
    VatRole role;
    const char* rowCode;
    const char* secondCode;  // "" when there is no second row
};
// From 2010 on, and before it.
const QList<RowVatCode>& rowVatCodes(int year);

struct RowVatInput {
    bool protectedGrid = false;
    int activeRow = 0;             // the VAT row's grid row
    bool activeRowEmpty = true;    // no account and no amount on it
    QString baseAccount;           // the row above, trimmed
    bool baseAccountFound = true;  // the chart holds it
    platform::Money debit, credit; // the row above
    platform::Money rate;          // the account's VAT percentage
    QString accountCode;           // the account's code (Tilikoodi)
    int year = 0;                  // of the voucher date
    bool gross = true;             // Ctrl+A; Ctrl+D is the net sum
};

struct VatRowOut {
    QString account;  // the VAT account
    QString code;     // column 10
    bool debit = false;
    platform::Money amount;
};

struct RowVat {
    bool silent = false;      // nothing happens and nothing is said
    QStringList messages;     // shown in order (the EU note, then a refusal)
    bool refused = false;     // nothing is written
    bool gross = true;        // the mode after the EU codes forced net
    bool baseChanged = false; // the base row's amount becomes baseAmount
    platform::Money baseAmount;
    bool baseDebit = false;
    QList<VatRowOut> rows;    // the VAT row and, for the EU codes, the second one
};

// The whole computation; the caller checks that the VAT accounts it names
// are in the chart before writing anything.
RowVat LaskeRivinAlv(const RowVatInput& in, const VatAccounts& vat);

}  // namespace kx::bookkeeping
