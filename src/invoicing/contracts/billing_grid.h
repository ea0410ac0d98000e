#pragma once

// The loaders of the contract billing grids: the rows of the billing-data
// window for one billing date (a whole load or one customer's block), the
// forecast's load for one customer group and month, and the simpler load of
// the batch invoicing window. Each returns its rows and totals as values;
// the windows write them into their grids.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

// One row of the billing grid of the billing-data window. The customer line
// of a block carries numero to yhteensa; the block's further rows leave them
// empty.
struct BillingGridRow {
    QString numero, nimi, ryhma, yhteensa;  // columns 1 to 4 (4: the net subtotal as text)
    QString tuotekoodi, nimike;             // 5, 6
    platform::Money maara, ahinta, alVeroton, summa;  // 7 to 10
    qint64 id = 0;                                    // 11, the billing row's ID; 0 without one
};

struct BillingTotals {
    platform::Money maara, net, gross;
};

struct BillingGridLoad {
    QList<BillingGridRow> rows;
    BillingTotals totals;
};

struct BillingFilter {
    QString laskutusPv;    // the invoice date box as typed
    QString asiakasryhma;  // trimmed by the loader
    QString tuoteryhma;    // trimmed by the loader
    bool vainLaskutettavat = false;
};

// The billing cycle of a customer group text: its leading number rounded,
// and unless numberOnly, overridden by the first of "3KK", "12KK", "24KK",
// "36KK", "48KK" in the text (upper case, blanks removed).
int billingCycle(const QString& group, bool numberOnly);

// The full load (customer empty) or one customer's rows. A billing date that
// is no date throws Error 13 before anything is read.
BillingGridLoad HaeAsiakkaat(platform::db::Database& db, const BillingFilter& filter,
                             std::optional<qint64> customer = std::nullopt);

// Replaces the block of grid row row (1-based, any row of the block) by
// fresh and writes its subtotal; returns the customer line's row.
int replaceCustomerBlock(QList<BillingGridRow>& rows, int row, QList<BillingGridRow> fresh);
// The totals over every row of a grid.
BillingTotals totalsOf(const QList<BillingGridRow>& rows);
// The net subtotal of every block into its customer line.
void writeSubtotals(QList<BillingGridRow>& rows);

// The forecast's load of one customer group for the month of monthStart:
// cycle by the group's leading number only, the contract months only, rows
// without an ID.
BillingGridLoad HaeAsiakkaat2(platform::db::Database& db, const QDate& monthStart,
                              const QString& asRyhma);

// The 24-month forecast from the month of start: per month the net total and
// the quantity of the groups of each counted cycle (3, 12, 24 in this order).
struct ForecastRow {
    QDate month;
    std::array<std::optional<platform::Money>, 3> net, maara;
};
struct Forecast {
    QList<ForecastRow> rows;  // 24, or none when no group is counted
    BillingGridLoad lastLoad;
};
Forecast LaskeEnnuste(platform::db::Database& db, const QDate& start, const QStringList& groups);

// The sales reports of the billing-data window: the formula assignments for
// a start answer and a level 1..3, and the fixed selection formula.
QStringList salesReportFormulas(const QDate& alkaen, int level);
QString salesReportSelection();

// One row of the batch invoicing window's grid.
struct MemberGridRow {
    QString numero, nimi, ryhma, yhteensa;        // 1 to 4 (4: the ticked rows' total as text)
    bool laskutetaan = true, poistetaan = false;  // 5, 6
    QString tuotekoodi, nimike;                   // 7, 8
    platform::Money maara, ahinta, summa;         // 9 to 11
};
QList<MemberGridRow> HaeAsiakkaat(platform::db::Database& db, const QString& ryhma);
// The total of the ticked rows of each block into its customer line.
void writeMemberTotals(QList<MemberGridRow>& rows);

}  // namespace kx::invoicing
