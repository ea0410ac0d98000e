#pragma once

// The table and column names of the chart of accounts in the two editions,
// and the row kinds of the chart grid.

#include <QString>
#include <QStringList>
#include <array>

namespace kx::bookkeeping {

struct ChartNames {
    QString accounts;                       // Tilit / Accounts
    QString mainGroups;                     // Pääryhmät / MainGroup
    std::array<QString, 6> groupTables;     // Tiliryhmä1.. / Group1.. (levels 1 to 6)
    QString mainKey, mainName, mainHidden;  // the main-group table's columns
    QString groupKey, groupName, groupHidden;
    QString journal, journalAccount, journalVoucher;
    // The account columns by their numbers 1 to 19 (index 0 unused): number,
    // name, opening balance, previous period, usage code, account code,
    // balance or P&L, VAT rate, closed flag, debit, credit, balance, main
    // group, groups 1 to 5, heading key.
    std::array<QString, 20> column;
};

const ChartNames& chartNames(bool english);

// Account column numbers.
enum AccountColumn {
    ColNumber = 1,
    ColName = 2,
    ColOpening = 3,
    ColPrevious = 4,
    ColUsage = 5,
    ColCode = 6,
    ColBalanceOrPL = 7,
    ColVat = 8,
    ColClosed = 9,
    ColDebit = 10,
    ColCredit = 11,
    ColBalance = 12,
    ColMainGroup = 13,
    ColGroup1 = 14,
    ColHeading = 19,
};

// The row kinds of the grid's seventh column, positions 0 (main group) to
// 6 (account).
inline constexpr int kKindMainGroup = 0;
inline constexpr int kKindAccount = 6;
QStringList rowKinds(bool english);

// A name for SQL: in square brackets.
inline QString sqlName(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

}  // namespace kx::bookkeeping
