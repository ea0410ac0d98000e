#pragma once

// The accounts of the chart that the voucher window posts VAT to, found by
// their account codes when the window opens, the row-code lists of the two
// editions, the margin-scheme accounts, and the account pick list with the
// period's result account.

#include "bookkeeping/journal/journal_names.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace kx::bookkeeping {

struct VatAccounts {
    QString MyyntiAlvTili, MyyntiAlvTili2, MyyntiAlvTili3;
    QString OstoAlvTili, OstoAlvTili2, OstoAlvTili3;
    QString EuMyyntiAlvTili;  // English edition only
    QString RakennusAlvTili;  // Finnish edition only, as the margin accounts
    QString MarginaaliAlvTili, MarginaaliAlvTili2, MarginaaliAlvTili3;
};

// Reads the VAT accounts by code (a later account of one role overwrites an
// earlier one), warns about implausible percentages on the output-VAT
// accounts, and fills the empty roles from their fall-backs.
VatAccounts findVatAccounts(platform::db::Database& db, bool english);

// The row codes of VAT rows (output and input VAT): a voucher with a row of
// one carries its VAT on rows of its own, and its other rows are net.
QStringList vatPostingCodes(bool english);

// One row of a voucher as its VAT codes see it: the account and the amount,
// debit positive (zero while no amount is typed).
struct VoucherVatRow {
    QString account;
    platform::Money amount;
};
// What a row takes by itself: accountCode is its account's VAT-row code
// (empty for an account that holds no VAT), code the code the row gets
// when the user gave none.
struct OwnVatCode {
    QString accountCode;
    QString code;
};
// The codes of a voucher's rows. A VAT row takes its account's code, except
// in a voucher that only moves VAT between the VAT accounts and the VAT
// payable account: every VAT row there lowers its account (output VAT
// debited, input VAT credited) and the other rows lie on one account that
// holds no VAT and is no sale or purchase. Such a settlement is no VAT of a
// sale or purchase, and its rows take no code, so the VAT return is the
// same before and after it. Rows without an amount do not decide.
QList<OwnVatCode> ownVatCodes(platform::db::Database& db, const JournalNames& n,
                              const QList<VoucherVatRow>& rows);

// The row-code pick list: tax-reporting codes (Finnish, 31 rows) or VAT
// codes (English, 19 rows), empty rows between the groups.
QStringList rowCodeList(bool english);

// The margin-scheme sales and purchase accounts by rate (index 0 the
// standard rate) and whether margin-scheme VAT can be posted: false when
// for any rate exactly one of the two is set.
struct MarginAccounts {
    QString sales[3], purchases[3];
    bool on = false;
};
MarginAccounts HaeMargVerotilit(platform::db::Database& db);

// The account pick list: the lines "number - name" with the VAT suffix, and
// the result account ("T"), which is never listed; resultFound false when
// the chart has no "T" account (the window then keeps the one it had).
struct AccountPickList {
    QStringList items;
    QString tulosTili;
    bool resultFound = false;
};
// showAll: every account; otherwise the accounts in use and the "T"
// accounts, or the whole chart when fewer than 20 are in use.
AccountPickList TilitHakulistaan(platform::db::Database& db, const JournalNames& n, bool showAll);

// " 24%" after the name: the VAT percentage in the locale's "#.##" form,
// empty for 0 or when the name already holds the percentage.
QString vatSuffix(const QString& name, double percentage);

}  // namespace kx::bookkeeping
