#pragma once

// Billing cycles and the next invoice number of the contract batch windows.

#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

// The Jet condition that picks the billing rows of cycle kkjakso (3, 12, -12,
// 24, 36, 48 months) due in the month laskutuskk of laskutusvv, counted from
// the date field named by field. Every other cycle, and for the quarterly
// cycle a month outside 1 to 12, gives the empty text.
QString TeeKkJaksoRajaus(long kkjakso, long laskutusvv, long laskutuskk, const QString& field);

// The greatest invoice number plus one; 1001 when there are no invoices or
// the greatest is 0. A batch reads it inside its write transaction, so that
// two workstations cannot both take the same number.
long SeuraavaLaskuNro(platform::db::Database& db);

}  // namespace kx::invoicing
