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
    bool joKirjattu = false;   // every payment was booked before: told, nothing asked
    std::int64_t tosite = 0;
    Money kirjattu;
    int kirjattuLkm = 0;
    Money kirjaamatta;  // rows not booked
    int kirjaamattaLkm = 0;
};

// A file whose every payment its bank identity shows booked already is
// told so first, each row noted, and nothing is asked or written.
// When a row's account (column 2) is none of the company's accounts
// (Viitetapahtumat, MAKSUTILIT, the company row's accounts), asks first
// whether to book such a file at all; No changes nothing. Then asks for the
// voucher number (the greatest one + 1 proposed), matches each row by its
// reference to the first unpaid invoice that still has something open
// (credit notes never match), adds the whole payment to Maksut, brings the
// invoice's paid total to the sum of its payments as a typed payment does
// (an overpayment stays as the invoice's negative open amount) and writes
// the row's note into column 11.
// A negative row (a return, a reversal, a correction, a credit note's part
// of a transaction) takes back the payment of its archive id and reference,
// else lowers an open credit note of the reference, else takes back what an
// invoice of the reference has paid, so the invoice is open again; never
// more than was paid. A row with the bank's archive id is booked once per
// account, archive id and reference (stored with the payment), so two
// payments of one invoice on one day are both booked and a file read twice
// books nothing again; a row without one keeps the guard of one payment per
// invoice and day. The summary question decides: Yes commits, turns
// "Kirjataan" into "Kirjattu" and appends the total rows; No rolls back and
// keeps the notes. pankki is the account's bookkeeping account, stored with
// each payment. Amounts in notes and totals are written in the locale.
ViitekirjausTulos KirjaaViitemaksut(Database& db, std::vector<Viitemaksu>& rivit,
                                    const QString& pankki, const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
