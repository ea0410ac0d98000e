#pragma once

// The journal's sums that the period computations write: every chart
// account's sums before a range and through it, and the sums by account and
// cost centre. Each comes two ways that give the same figures: as one
// grouped query, which a server runs itself, and (the file engine) from one
// read of the journal in its stored order, added up here. The file engine's
// grouped queries read the journal through an index a page here and a page
// there, or sort it; both cost more per entry the larger the journal grows
// past the engine's page cache, where one read in stored order does not.
// The sums are exact (Money), as the engine's SUM adds them.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace kx::bookkeeping {

// The tables and fields the sums read, in the edition's names.
struct JournalSumNames {
    QString chart, account, balanceOrPl, opening;        // the chart of accounts
    QString journal, jAccount, jCentre, jDate, jAmount;  // the journal
};

// A chart account: its opening, and the amounts of its entries dated before
// start and before the day after end (entry dates may carry a time of day).
struct AccountSums {
    QString account;
    bool balanceSheet = false;  // "Tase/tulos" (balance_or_pl) "1"
    platform::Money opening, before, through;
    bool operator==(const AccountSums&) const = default;
};

// Every chart account once, an entry counting for the account its account
// text equals by the engine's comparison (letter case ignored).
QList<AccountSums> accountSums(platform::db::Database& db, const JournalSumNames& n,
                               const QDate& start, const QDate& end);
QList<AccountSums> groupedAccountSums(platform::db::Database& db, const JournalSumNames& n,
                                      const QDate& start, const QDate& end);
// nullopt when an amount is stored as text, which only the engine's SUM reads.
std::optional<QList<AccountSums>> scannedAccountSums(platform::db::Database& db,
                                                     const JournalSumNames& n, const QDate& start,
                                                     const QDate& end);

// The entries with an amount of one account and cost centre (either may be
// Null, apart from an empty text), dated start..end when both are valid, and
// the sum of their amounts.
struct CentreSum {
    platform::Value account, centre;
    platform::Money sum;
};

std::vector<CentreSum> centreSums(platform::db::Database& db, const JournalSumNames& n,
                                  const QDate& start, const QDate& end);
std::vector<CentreSum> groupedCentreSums(platform::db::Database& db, const JournalSumNames& n,
                                         const QDate& start, const QDate& end);
// nullopt when two groups differ only in letter case (the engine's GROUP BY
// makes them one under a spelling of its own choice, so only it can say), or
// when an amount is stored as text.
std::optional<std::vector<CentreSum>> scannedCentreSums(platform::db::Database& db,
                                                        const JournalSumNames& n,
                                                        const QDate& start, const QDate& end);

}  // namespace kx::bookkeeping
