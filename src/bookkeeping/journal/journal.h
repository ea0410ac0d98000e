#pragma once

// The journal as the voucher window writes it: voucher numbering, the save
// of one grid row, the removal of the last voucher, and the running debit,
// credit and balance totals of the chart, which every write and delete of a
// journal row moves by the difference between the stored row and the new
// one in the same transaction. Names, account numbers, ids and voucher
// numbers are always bound values.

#include "bookkeeping/journal/journal_names.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace kx::bookkeeping {

// One grid row's twelve cells as texts, by VoucherColumn (index 0 unused).
struct VoucherRow {
    std::array<QString, kVoucherColumns + 1> cell;
    QString& operator[](int col) { return cell[static_cast<size_t>(col)]; }
    const QString& operator[](int col) const { return cell[static_cast<size_t>(col)]; }
    bool empty() const;
};

// The voucher-date and voucher-number boxes.
struct VoucherHeader {
    QString date;
    QString number;
};

// A field of the current record as text, Null as the empty text.
QString fieldText(const platform::db::Recordset& rs, const QString& name);

// A message of the voucher window: the information icon and the window's
// title, the English text through the translation.
void showJournalMessage(const JournalNames& n, const QString& finnish, const QString& english);

// ---- numbering --------------------------------------------------------------

// The journal's last row in (voucher, row) order, read by one keyed query.
struct LastJournalRow {
    bool found = false;
    int voucher = 0;
    QDate date;
    QString voucherType;
    QString account;
};
LastJournalRow lastJournalRow(platform::db::Database& db, const JournalNames& n);

// The highest voucher number; 0 for an empty journal.
int highestVoucher(platform::db::Database& db, const JournalNames& n);

// The voucher a new voucher window offers: the last row's number plus one
// (at least 1) and its date, voucher type and account; 1 and today when the
// journal is empty or its last number is below 1 (the English edition still
// keeps that row's type and account then).
// With the accounting period given (first and last day, both valid), the
// date offered lies inside it, since the voucher check refuses any other:
// the last row's date when it does, otherwise today, or the period's first
// day when today is before the period and its last day when after it.
struct NewVoucher {
    int number = 1;
    QDate date;
    QString voucherType;
    QString defaultAccount;
};
NewVoucher nextVoucher(platform::db::Database& db, const JournalNames& n, const QDate& today,
                       const QDate& periodFirst = {}, const QDate& periodLast = {});

// A day inside the period for a new voucher: the proposed day when it lies
// inside, else today moved to the nearer end of the period; the proposed day
// as it is when the period is not a valid range.
QDate voucherDayInPeriod(const QDate& proposed, const QDate& today, const QDate& periodFirst,
                         const QDate& periodLast);

// ---- running totals ---------------------------------------------------------

// An account's running totals.
struct AccountTotals {
    platform::Money debit, credit, balance;
    bool operator==(const AccountTotals&) const = default;
};

// The period's result account: the last account in number order whose
// usage code is "T"; empty when the chart has none.
QString TulosTili(platform::db::Database& db, const JournalNames& n);

// What one journal row of the amount moves the running totals by: the
// amount in cents, a half going to the even neighbour. Every posting path and
// the recomputation from the journal count a row by this, so that a batch
// moves the totals exactly as its rows one by one would.
platform::Money rowTotalAmount(platform::Money amount);

// Moves the totals by one journal row leaving (oldAccount, oldAmount, under
// voucher oldVoucher) and one arriving. Rows of vouchers 0 and below count
// for nothing; an amount above 0 is a debit, any other a credit, rounded to
// cents half to even; a profit-and-loss account's change also moves the
// result account. The caller holds the transaction.
void moveTotals(platform::db::Database& db, const JournalNames& n, const QString& tulosTili,
                const QString& oldAccount, platform::Money oldAmount, int oldVoucher,
                const QString& newAccount, platform::Money newAmount, int newVoucher);

// The totals of every chart account recomputed from the journal rows above
// voucher 0: debits and credits of the account's own rows, the result
// account carrying every profit-and-loss account's too; the balance is the
// sum of the two plus, on a balance-sheet account other than the result
// account, the opening balance.
QMap<QString, AccountTotals> recomputeTotals(platform::db::Database& db, const JournalNames& n,
                                             const QString& tulosTili);
// The totals of every chart account as stored.
QMap<QString, AccountTotals> storedTotals(platform::db::Database& db, const JournalNames& n);
// Writes the recomputed totals where they differ, in one transaction;
// returns how many accounts were corrected.
int LaskeSaldotUudelleen(platform::db::Database& db, const JournalNames& n,
                         const QString& tulosTili);

// ---- the row save -----------------------------------------------------------

struct RowSave {
    QString status;        // "", "PÄIVÄYSVIRHE" or "TOSITEVIRHE"
    bool written = false;  // false also for an account outside the chart
    int tositeNro = -1;    // the box's number, when it passed
};

// Writes grid row rivi into the journal: a new row, or the stored row whose
// id stands in column 1, which then gets the new row's id; the totals move
// by the difference in the same transaction. A voucher date that is no date
// ("Tarkista tositteen päiväys.") and a negative voucher number ("Tarkista
// tositenumero.") are refused with their messages before anything is read.
// proposedNumber: the box holds the number proposed for a new voucher; a new
// row under it that another workstation's voucher took meanwhile goes under
// the greatest number + 1 instead, read under the write lock, and tositeNro
// says which.
RowSave TallennaVienti(platform::db::Database& db, const JournalNames& n,
                       const QString& tulosTili, const VoucherHeader& header, VoucherRow& row,
                       int rivi, bool proposedNumber = false);

// The VAT code a journal row stores: the code without surrounding blanks,
// and the empty text (not Null) for a row without one, since the VAT reports
// and the month-end VAT postings pick rows by comparing codes and a Null
// code fails every comparison.
platform::Value journalCode(const QString& code);

// The amount a row stands for: debit minus credit, each read as typed.
platform::Money rowAmount(const VoucherRow& row);

// The amount the journal holds for the row of that id; nullopt when it
// holds no such row.
std::optional<platform::Money> storedRowAmount(platform::db::Database& db, const JournalNames& n,
                                               int id);

// Deletes one journal row by id with its share of the totals; false when
// there is no such row.
bool deleteJournalRow(platform::db::Database& db, const JournalNames& n,
                      const QString& tulosTili, int id);

// ---- removal of the last voucher ----------------------------------------

enum class Removal { Nothing, Refused, Cancelled, Removed };

// Removes the voucher on screen when it is the journal's highest: asks
// first, then deletes exactly the journal rows of that voucher with their
// totals in one transaction. A voucher on screen above the highest has no
// rows in the journal, and nothing is deleted there. removedRows receives
// the count.
Removal PoistaTosite(platform::db::Database& db, const JournalNames& n, const QString& tulosTili,
                     bool gridHasRows, const QString& voucherBox, int* removedRows = nullptr);

}  // namespace kx::bookkeeping
