#pragma once

// The English bookkeeping company the journal benchmarks share: the company
// row of 2026 and a chart of accounts numbered 1000, 1010, ..., the first half
// balance-sheet accounts, the second profit-and-loss ones, the 51st the result
// account "T".

#include "platform/db/database.h"

#include <QString>

namespace kx::bench {

inline void fillEnglishChart(platform::db::Database& db, int kAccounts) {
    db.execute(QStringLiteral("INSERT INTO company (CompanyName, AccPeriod1, AccPeriod2) VALUES "
                              "('Bench', #01/01/2026#, #12/31/2026#)"));
    for (int a = 0; a < kAccounts; ++a)
        db.execute(QStringLiteral("INSERT INTO accounts (account, accountname, balance_or_pl, "
                                  "openingbalance, debit, credit, balance, usagecode, vatrate) "
                                  "VALUES (?, ?, ?, 0, 0, 0, 0, ?, 0)"),
                   {QString::number(1000 + a * 10), QStringLiteral("Account %1").arg(a),
                    a < kAccounts / 2 ? QStringLiteral("1") : QStringLiteral("5"),
                    a == 50 ? QStringLiteral("T") : QStringLiteral("0")});
}

}  // namespace kx::bench
