#pragma once

// The seller, contract start and billing period of customers, derived from
// their invoices (the in-house sales follow-up of the billing-data window).

#include "invoicing/contracts/batch_parameters.h"

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

struct SellerUpdateOutcome {
    bool ran = false;
    bool completed = false;
    int changes = 0;
};

// Asks first; writes every change in one transaction and reports the count.
SellerUpdateOutcome PaivitaMyyjat(platform::db::Database& db, const SalesSettings& settings);

}  // namespace kx::invoicing
