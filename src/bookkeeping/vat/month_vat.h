#pragma once

// The month-end VAT settlement of the voucher window: the month's gross
// postings on the sales and purchase accounts are grouped by account, cost
// centre, project, account code and VAT percent, the VAT they contain is
// moved off each group onto the VAT accounts, and the rows are saved as one
// voucher through the whole-voucher save, so the running totals follow.
// Three variants share the computation and differ only by their tables:
// the return codes from 2010 on, the codes before 2010, and the English
// edition's VAT codes.

#include "bookkeeping/journal/journal.h"
#include "bookkeeping/journal/vat_accounts.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

namespace kx::bookkeeping::vat {

enum class Variant { From2010, Before2010, English };

// One group of the month's journal rows; Null cost centres and projects are
// read as empty texts, so a Null and an empty one are the same group.
struct VatGroup {
    QString account, costCentre, project, accountCode;
    double rate = 0;
    platform::Money amount;
};

// What the computation reads from the journal of one month.
struct MonthJournal {
    QList<VatGroup> gross;   // groups outside the vouchers already settled
    QList<VatGroup> moved;   // VAT already moved off the accounts
    QMap<QString, platform::Money> posted;  // by return code
    // The part of posted on the month's settlement vouchers, the ones that
    // hold no sale or purchase of their own; the VAT rows a voucher was typed
    // with (Ctrl+D) are not a settlement of the other vouchers' tax.
    QMap<QString, platform::Money> settledPosted;
    QMap<QString, QString> descriptions;    // Vientiselitteet: code -> text
};

// Reads the month's groups (ordered by their five keys), the moved VAT, the
// already-posted VAT by code and the descriptions, with bound dates. Rows
// without a row code count as sales and purchases.
MonthJournal readMonthJournal(platform::db::Database& db, const JournalNames& n, Variant variant,
                              int year, int month);

struct Settlement {
    QList<VoucherRow> rows;  // account rows, then VAT-account rows
    int vatAccountRows = 0;
    bool marginWarning = false;  // a margin-scheme group met unpaired accounts
};

// The grid rows of the settlement; amounts are "#0.00" in the locale.
Settlement settle(Variant variant, const MonthJournal& month, const VatAccounts& accounts,
                  bool marginPaired, const QLocale& locale);

// ---- the run from the voucher window ------------------------------------------

struct MonthVatInput {
    QString dateText;       // the voucher-date box
    QString voucherNumber;  // the voucher-number box
    QString voucherType;    // the voucher-type box
    bool gridHasRows = false;
};

struct MonthVatRun {
    enum Outcome { Stopped, NothingToPost, Saved, SaveFailed } outcome = Stopped;
    QString dateText;        // the date box afterwards (the month's last day once confirmed)
    QString voucherType;     // the type box afterwards
    QList<VoucherRow> rows;  // the grid afterwards
};

// KirjaaKuukaudenAlv: chooses the variant by edition and year, asks and
// warns through the prompt service, and saves the voucher in one
// transaction. With no VAT account for the general rate the posting is
// refused before anything is written; when no VAT-account row results the
// grid stays empty and nothing is written.
MonthVatRun KirjaaKuukaudenAlv(platform::db::Database& db, const JournalNames& n,
                               const QString& tulosTili, const VatAccounts& accounts,
                               bool marginPaired, const MonthVatInput& in);

}  // namespace kx::bookkeeping::vat
