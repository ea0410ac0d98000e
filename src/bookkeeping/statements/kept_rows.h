#pragma once

// The bank statement window's rows kept in Tositetiliote: a statement kept
// for later completion (voucher 0, every keep replaces them all), learning
// rows of posted statements (one per account and description), the reload
// of the kept statement and the completion of a new statement's accounts
// from the latest row of the same description.

#include "bookkeeping/statements/tito_statement.h"

namespace kx::bookkeeping::statements {

// Keeps the rows with voucher number v: 0 stores every non-zero row (and
// tells the user so), above 0 only account and description pairs not held
// yet. The earlier kept statement goes in every case. The delete and the
// inserts are one transaction; a failure is reported and leaves the table
// as it was. False when there is nothing to keep or the save failed.
bool TallennaTiliote(platform::db::Database& db, const QList<StatementRow>& rows, int v);

// The head of a statement kept for completion: without it the kept rows
// came back with no bank account, no ledger account to post against and no
// opening balance, and could not be posted until the file was read again.
// It is kept in the company's statement settings text beside the file name,
// written after the rows were, and goes when a posting takes the rows.
struct KeptHeader {
    QString bankAccount;
    QString ledgerAccount;
    QString opening;  // the opening balance as the window showed it
};
void keepHeader(const QString& settingsFile, const KeptHeader& header);
KeptHeader keptHeader(const QString& settingsFile);
void dropKeptHeader(const QString& settingsFile);

// The kept statement's rows (date, type, account, name, description,
// amount), in their stored row order.
QList<StatementRow> LueEdellTiliote(platform::db::Database& db);

// Rows without an account take account, name, cost centre, cost type,
// project and code of the latest kept row whose description equals theirs
// as stored, letter case aside; the latest date wins, then the highest
// voucher number.
void TaydennaTilitiedot(platform::db::Database& db, QList<StatementRow>& rows);

}  // namespace kx::bookkeeping::statements
