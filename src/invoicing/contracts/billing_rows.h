#pragma once

// Maintenance of the customers' standing billing rows from the billing-data
// window: adding the ticked fee types, refreshing rows from their products or
// deleting them, and dating rows from their customer's contract. Each call
// is one transaction; the questions go through the prompt service.

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

// One billing-grid row as these procedures read it.
struct BillingGridKey {
    QString numero;      // column 1: the customer number on a block's first row
    QString tuotekoodi;  // column 5
    qint64 id = 0;       // column 11: the billing row's ID, 0 after a forecast
    bool selected = false;
};

struct MaintenanceOutcome {
    bool ran = false;        // got past the questions
    bool completed = false;  // committed; the window reloads its grid
    int processed = 0;
};

// kohderivi 0: every row of grid; n: grid row n only. ticked: the product
// codes ticked in the fee-type grid, in its order. netPricing: the company's
// VAT calculation mode is "1" or "4".
MaintenanceOutcome LisaaLaskutustiedot(platform::db::Database& db, const QString& toiminto,
                                       const QList<BillingGridKey>& grid, int kohderivi,
                                       const QStringList& ticked, bool netPricing);
// toiminto "Päivitys" or "Poisto".
MaintenanceOutcome PaivitaLaskutustiedot(platform::db::Database& db, const QString& toiminto,
                                         const QList<BillingGridKey>& grid, int kohderivi,
                                         const QStringList& ticked, bool netPricing);
// Gives billing rows without a start date (and with a quantity and a net
// amount) the start date of their customer's open contract. Returns the
// rows dated.
int PaivitaSopAlkupvRiville(platform::db::Database& db);

}  // namespace kx::invoicing
