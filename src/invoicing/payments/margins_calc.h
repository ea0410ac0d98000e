#pragma once

// The margin calculation: the margin table rebuilt from the sales and
// purchase rows, the products repriced from their latest purchase, and the
// sales rows linked to their product's latest purchase invoice.

#include "platform/db/database.h"

#include <QDate>
#include <QStringList>

namespace kx::invoicing {

// What a run did not reprice.
struct KateTulos {
    // Product codes skipped because their margin percentage would have had
    // to be derived from a net price of 0, or is 100.
    QStringList ohitetut;
};

// One transaction: a failure leaves the database as it was. Amounts in
// Money, rounded half to even: the margin percentage to 1 decimal, the
// prices to 3.
KateTulos LaskeKatteet(platform::db::Database& db, const QDate& tanaan = QDate::currentDate());

// The closing message of the run, naming the skipped products.
QString kateLopetusTeksti(const KateTulos& tulos);

}  // namespace kx::invoicing
