#pragma once

// The store pass of the customer import window: every grid row matched to a
// stored customer by its name (in any letter case), new customers added with
// the next free numbers, known ones given the row's non-empty values. One
// transaction; the customers are matched in memory.

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::imports {

// Asiakk's fields of the grid columns 1 to 12; column 8 ("As.nro") is
// ASIAKASNUM.
const QStringList& customerImportFields();
inline constexpr int kAsNroColumn = 8;

struct CustomerImportOutcome {
    bool stored = false;  // the pass ran through and was committed
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    // A new customer whose "As.nro" could not be its number, and the number
    // it got instead; a business ID or an e-invoice address left out as one
    // the customer form refuses, with the reason.
    QStringList numberNotes;
};

// rows: the grid rows 1 .. last row holding data, 12 texts each.
CustomerImportOutcome TallennaAsiakastiedot(platform::db::Database& db,
                                            const QList<QStringList>& rows);

// The summary, lines joined by CR LF.
QString customerSummary(const CustomerImportOutcome& outcome);

}  // namespace kx::invoicing::imports
