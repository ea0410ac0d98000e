#pragma once

// The booking of the reference-payment grid against unpaid sales invoices:
// one voucher number, one transaction held over the summary question, and a
// note per row.

#include "invoicing/bankfiles/reference_rows.h"
#include "platform/db/database.h"

#include <cstdint>

namespace kx::invoicing::bankfiles {

using kx::platform::db::Database;

struct ViitekirjausTulos {
    bool ajettu = false;       // a voucher number was given and the rows were walked
    bool tallennettu = false;  // the user saved the run
    bool virhe = false;        // a database error rolled the run back
    std::int64_t tosite = 0;
    Money kirjattu;
    int kirjattuLkm = 0;
    Money kirjaamatta;  // rows not booked, and the excess of overpayments
    int kirjaamattaLkm = 0;
};

// Asks for the voucher number (the greatest one + 1 proposed), matches each
// row by its reference to the first unpaid invoice that still has something
// open (credit notes never match), adds the payment to Maksut, lowers the
// invoice's open amount and writes the row's note into column 11. The
// summary question decides: Yes commits, turns "Kirjataan" into "Kirjattu"
// and appends the total rows; No rolls back and keeps the notes. Invoices
// and payments are read once, in the transaction. pankki is the account's
// bookkeeping account, stored with each payment. Amounts in notes and
// totals are written in the locale.
ViitekirjausTulos KirjaaViitemaksut(Database& db, std::vector<Viitemaksu>& rivit,
                                    const QString& pankki, const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
