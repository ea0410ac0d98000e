#pragma once

// A bank statement's rows that are in the books already. A posted
// statement row is remembered by the bank's ledger account, its booking
// date, its amount and the bank's archive reference, with the voucher that
// booked it; a row read again is recognised by those four, and only by
// them when it has an archive reference. A row without one (kept for
// completion, or typed) is recognised by a journal row of the ledger
// account with its date and amount that neither another row nor a
// remembered archive reference claims, which also finds a payment booked
// by hand. Nothing is booked twice unless the user says so for that row.

#include "bookkeeping/statements/tito_statement.h"

#include <QDate>

namespace kx::bookkeeping::statements {

// Sets each row's bookedVoucher (0 for a row not in the books).
void findBookedRows(platform::db::Database& db, const QString& ledgerAccount,
                    QList<StatementRow>& rows);

// What the user is told when a read statement holds booked rows: the
// whole statement booked already, or which of its rows; empty when none.
QString bookedRowsNote(const QList<StatementRow>& rows);

// The rows to post: a booked row is asked about one by one and left out
// unless the user answers Yes. caption is the questions' title.
QList<StatementRow> rowsToBook(const QList<StatementRow>& rows, const QString& caption);

// Creates the table of posted statement rows when the company lacks it
// (outside any transaction: a server commits at a table's creation).
void ensureBookedRowsTable(platform::db::Database& db);

// Remembers one posted row under its voucher, inside the posting's
// transaction.
void rememberBookedRow(platform::db::Database& db, const QString& ledgerAccount,
                       const StatementRow& row, int voucher);

// The ledger account's balance in the books before a day: its opening
// balance and every journal row dated earlier.
platform::Money bookBalanceBefore(platform::db::Database& db, const QString& ledgerAccount,
                                  const QDate& day);

// What the day's statement rows booked already (remembered, their vouchers
// still in the journal) moved on the ledger account, leaving out those the
// rows read now were found booked as: the statements of the day before this
// one. rows are as findBookedRows left them.
platform::Money bookedEarlierThatDay(platform::db::Database& db, const QString& ledgerAccount,
                                     const QDate& day, const QList<StatementRow>& rows);

}  // namespace kx::bookkeeping::statements
