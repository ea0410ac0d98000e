#pragma once

// The bank statement as vouchers: a TITO account statement (its basic
// records T00 and transaction records T10) read into posting rows, the
// check of the rows before posting, and the posting of one two-row voucher
// per transaction (the row's own account and the bank's ledger account) in
// one transaction through the journal's row save, so the running totals
// follow. Statement bytes are Windows-1252; amounts are Money.

#include "bookkeeping/journal/journal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace kx::bookkeeping::statements {

// One row of the statement grid. amount is the counter entry A of the row's
// own account: money out of the bank is above 0 (debit), money in below.
struct StatementRow {
    QString date;  // "dd.mm.yyyy"
    QString voucher, type, account, accountName, description, costCentre, costType, project,
        code;
    platform::Money amount;
    QString archiveRef;     // the bank's archive reference of the transaction
    int bookedVoucher = 0;  // the voucher that booked it already (0: none)
};

struct Statement {
    QString bankAccount;    // the statement's account, machine form
    QString ledgerAccount;  // its ledger account by Titotilit
    QString ledgerName;
    platform::Money opening, moneyIn, moneyOut;
    QDate periodStart;      // the first statement's first day, as its basic record says
    QList<StatementRow> rows;
    int firstVoucher = 1;  // the journal's highest number plus one
    int lastVoucher = 0;   // the last number a row took
    QString monthWarning;  // the first month outside the journal's months
    bool complete = false; // read to the end (no refusal or cancel)

    // The movement first, so that only a closing balance itself beyond the
    // currency's range overflows.
    platform::Money closing() const { return opening + (moneyIn - moneyOut); }
    // "1041-1063"; "1041-1040" when no row was written.
    QString voucherRange() const;
};

// Reads the whole statement: every basic record needs its own mapping in
// Titotilit (a mapping stored as a Finnish IBAN matches its 14-digit form)
// and asks to go on; a basic record of another bank account ends the read.
// Transaction records with amount 0 give no row; a record followed by its
// itemisation records shows as those. Messages and questions go through
// the prompt service with the title "Tositetiliotteen kirjaus".
Statement LueTiliote(platform::db::Database& db, const QByteArray& bytes);

// Whether the bytes hold any basic or transaction record: a file without
// either is no statement at all (another kind of file chosen by mistake).
bool holdsStatementRecords(const QByteArray& bytes);

// The chart's name of an account; found tells whether the chart has it.
QString chartName(platform::db::Database& db, const QString& account, bool* found = nullptr);

// The ledger account of a bank account by Titotilit: the first row whose
// stored number in machine form (or, for a Finnish IBAN, its account part)
// equals the machine-form account; empty when none.
QString mappedLedgerAccount(platform::db::Database& db, const QString& machineAccount);

// The journal's highest voucher number (0 when empty) and last posting date.
struct LastPosting {
    int voucher = 0;
    QDate date;
};
LastPosting lastPosting(platform::db::Database& db);

// The month check of a read row: "vanhempi" before the last posting's
// month, "uudempi" after the month that follows it, else empty; months are
// counted across years. what is "Tositetiliotteelta" or "Aineistosta".
QString monthWarningOf(const QDate& row, const QDate& lastPosted, const QString& what);

// ---- check and posting ----------------------------------------------------------

struct RowCheck {
    bool ok = false;
    int failedRow = 0;         // 1-based; 0 when no single row was refused
    bool accountCell = false;  // the refusal was the row's account
};

// The rows' check before posting: the already-posted question on rows 1
// and 2, the counter account (receipt rows carry both sides and pass an
// empty counter account with requireCounter false), then each row's account,
// date, accounting-year months (firstMonth, lastMonth as year*100+month; 0
// skips) and equal months compared by year and month. Cells are trimmed.
// counterName receives the counter account's name.
RowCheck TarkistaRivit(platform::db::Database& db, QList<StatementRow>& rows,
                       const QString& counterAccount, QString* counterName, bool requireCounter,
                       int firstMonth, int lastMonth, const QString& caption);

struct PostResult {
    bool ok = false;
    int first = 0, last = 0;  // the voucher numbers posted
    int vouchers = 0;
};

// Posts one voucher per non-zero row, numbered on from the journal's
// highest number read inside the posting transaction: the row's account
// with A and the ledger account with -A. Nothing non-zero posts nothing
// and says so; any refusal or error leaves journal and totals untouched.
PostResult KirjaaTiliote(platform::db::Database& db, const JournalNames& n,
                         const QString& tulosTili, const QList<StatementRow>& rows,
                         const QString& ledgerAccount, const QString& ledgerName);

}  // namespace kx::bookkeeping::statements
